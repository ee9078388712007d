#include "app/exit_path.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "kit/formatted_text.h"
#include "kit/mouse.h"
#include "kit/screen.h"
#include "kit/terminal_link.h"
#include "kit/windows.h"
#include "platform/visible_text.h"
#include "ui/screen_setup.h"

namespace kestrova::app {

std::string closingLine(const std::string& message) { return platform::visibleText(message) + "\n"; }

void exitWithMessage(int status, const char* format, ...)
{
    ui::setupScreen(25);
    kit::shutDownMouse();
    kit::activateWindow(kit::baseWindow);
    kit::showCursor();
    kit::clearWindow();
    kit::placeCursor(0, 0);
    // The message must stand after the program's screen is gone.
    kit::releaseTerminal();

    if (format) {
        va_list arguments;
        va_start(arguments, format);
        const std::string message = kit::formatText(format, arguments);
        va_end(arguments);
        std::fputs(closingLine(message).c_str(), stdout);
    }
    std::exit(status);
}

}  // namespace kestrova::app
