#include "app/exit_path.h"

#include <cstdio>
#include <cstdlib>

#include "kit/mouse.h"
#include "kit/screen.h"
#include "kit/terminal_link.h"
#include "kit/windows.h"
#include "platform/visible_text.h"
#include "ui/screen_setup.h"

namespace kestrova::app {

std::string closingLine(const std::string& message) { return platform::visibleCharacters(message) + "\n"; }

void exitWithInformation(const std::string& text)
{
    std::fputs(text.c_str(), stdout);
    std::exit(std::fflush(stdout) == 0 ? 0 : 1);
}

void exitWithMessage(const ui::RunEnding& ending)
{
    ui::setupScreen(25);
    kit::shutDownMouse();
    kit::activateWindow(kit::baseWindow);
    kit::showCursor();
    kit::clearWindow();
    kit::placeCursor(0, 0);
    // Made while the terminal still holds the user's character set: a
    // statically linked C library reads a locale only after it was set.
    const std::string line = ending.message ? closingLine(*ending.message) : std::string();
    // The message must stand after the program's screen is gone.
    kit::releaseTerminal();

    std::fputs(line.c_str(), stdout);
    std::exit(ending.status);
}

}  // namespace kestrova::app
