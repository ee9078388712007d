#include "kit/picture_window.h"

#include <algorithm>
#include <string>
#include <utility>

#include "kit/colours.h"
#include "kit/keyboard.h"
#include "kit/kit_state.h"
#include "kit/screen.h"
#include "kit/window_frame.h"
#include "kit/windows.h"
#include "platform/cp437.h"

namespace kestrova::kit {
namespace {

constexpr int frameCells = 2;  // a frame line on either side

// The texts on the frame lines, a blank on either side of each, as dialog titles are.
std::string onFrame(std::string_view text)
{
    std::string framed(1, ' ');
    framed.append(text).push_back(' ');
    return framed;
}

// The terminal's size, or the screen's while the terminal tells none.
platform::TerminalSize pictureScreenSize()
{
    const platform::TerminalSize size = detail::terminal().size();
    if (size.rows > frameCells && size.columns > frameCells)
        return size;
    return {screen().rows(), screen().columns()};
}

WindowPlace placeFor(int pictureRows, int pictureColumns, int textWidth)
{
    const TextScreen& shown = screen();
    const int rows = std::min(pictureRows + frameCells, shown.rows());
    const int columns = std::min(std::max(pictureColumns, textWidth) + frameCells, shown.columns());
    return {(shown.rows() - rows) / 2, (shown.columns() - columns) / 2, rows, columns};
}

// The window, its texts and its picture on the screen as it now is.
WindowHandle openPictureWindow(std::span<const platform::ScreenCell> cells, int columns, std::string_view title,
                               std::string_view caption)
{
    const int rows = static_cast<int>(cells.size()) / columns;
    const std::string top = onFrame(title);
    const std::string bottom = onFrame(caption);
    const WindowPlace place =
        placeFor(rows, columns, std::max(platform::screenWidth(top), platform::screenWidth(bottom)));
    const DialogColourRow& colours = dialogColourTable().active;
    const WindowHandle window = openWindow(place,
                                           {colours[dialogEntry::text], colours[dialogEntry::title],
                                            colours[dialogEntry::focus], colours[dialogEntry::frame]},
                                           FrameStyle::twin);
    drawOnFrameLine(place, 0, top, colours[dialogEntry::title]);
    drawOnFrameLine(place, place.rows - 1, bottom, colours[dialogEntry::title]);
    const int left = (place.columns - columns) / 2;
    for (int row = 0; row < rows; ++row)
        writeCells(1 + row, left, cells.subspan(static_cast<std::size_t>(row * columns), static_cast<std::size_t>(columns)));
    return window;
}

}  // namespace

PictureRoom pictureRoom()
{
    const platform::TerminalSize size = pictureScreenSize();
    return {size.columns - frameCells, size.rows - frameCells, detail::terminal().cellCapabilities()};
}

void showPicture(std::span<const platform::ScreenCell> cells, int columns, std::string_view title,
                 std::string_view caption)
{
    if (columns <= 0 || cells.size() < static_cast<std::size_t>(columns))
        return;
    detail::KitState& kit = detail::state();
    // The screen under the picture is kept whole and comes back whole, so a
    // screen of another size can stand in for it meanwhile.
    TextScreen under = kit.screen;
    const platform::TerminalSize size = pictureScreenSize();
    kit.screen.reset(size.rows, size.columns);

    const WindowHandle window = openPictureWindow(cells, columns, title, caption);
    hideCursor();
    // Whatever closes the picture is its own: no hook of the dialog under it sees it.
    KeyHookList hooks = saveAndClearKeyHooks();
    readKey();
    restoreKeyHooks(std::move(hooks));
    closeWindow(window);
    kit.screen = std::move(under);
}

}  // namespace kestrova::kit
