#include "kit/message_window.h"

#include <algorithm>
#include <cstdarg>

#include "kit/colours.h"
#include "kit/formatted_text.h"
#include "kit/screen.h"
#include "platform/cp437.h"

namespace kestrova::kit {
namespace {

// Frame and one space on each side of the line.
constexpr int lineMargin = 2;
constexpr int messageRows = 3;

int centredOr(int given, int room, int size) { return given == -1 ? (room - size) / 2 : given; }

}  // namespace

WindowHandle openMessageWindow(int row, int column, std::uint8_t colour, const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    const std::string line = formatText(format, arguments);
    va_end(arguments);

    const TextScreen& shown = screen();
    const int columns = std::min(platform::screenWidth(line) + 2 * lineMargin, shown.columns());
    const WindowPlace place{centredOr(row, shown.rows(), messageRows), centredOr(column, shown.columns(), columns),
                            messageRows, columns};
    const WindowHandle window = openWindow(place, messageWindowColours(), FrameStyle::single);
    writeText(1, lineMargin, line, colour);
    presentScreen();
    return window;
}

void closeMessageWindow(WindowHandle window)
{
    // Shown with whatever comes next (the next window, a box, a key wait or
    // the exit path): one frame per photo instead of two.
    closeWindow(window);
}

}  // namespace kestrova::kit
