/*
 * Ends the process in one of two ways: plain text with the terminal untouched, or a closing line
 * printed once the screen has been given up.
 */
#include "app/exit_path.h"

#include <cstdio>
#include <cstdlib>

#include "platform/visible_text.h"
#include "ui/screen_setup.h"

namespace kestrova::app {

std::string closingLine(const std::string& message) { return platform::visibleCharacters(message) + "\n"; }

void exitWithInformation(const std::string& text)
{
    std::fputs(text.c_str(), stdout);
    // Flushing here lets a failed write, such as one to a full disk, become status 1.
    std::exit(std::fflush(stdout) == 0 ? 0 : 1);
}

void exitWithMessage(const ui::RunEnding& ending)
{
    const std::string line = ending.message ? closingLine(*ending.message) : std::string();
    // The message must stand after the program's screen is gone.
    ui::leaveScreen();

    std::fputs(line.c_str(), stdout);
    std::exit(ending.status);
}

}  // namespace kestrova::app
