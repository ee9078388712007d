/*
 * Shows one picture modally, from sizing to clean-up. The picture is fitted to the screen less the
 * frame, a window is built around it and the two texts, and the call then blocks in readKey.
 * Cursor and key hooks are saved before the wait and put back after it, and closing the window
 * restores the cells beneath. The picture goes through writeCells, which draws in the active
 * window, so openWindow has to come first.
 */
#include "kit/picture_window.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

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

WindowPlace placeFor(platform::CellArea picture, int textWidth)
{
    const TextScreen& shown = screen();
    const int rows = picture.rows + frameCells;
    // The widest of picture and texts sets the width: on 80 columns, a 30-column picture under a
    // 40-column text gives 42. A 90-column text stops at 80, and drawOnFrameLine cuts it to 78.
    const int columns = std::min(std::max(picture.columns, textWidth) + frameCells, shown.columns());
    return {(shown.rows() - rows) / 2, (shown.columns() - columns) / 2, rows, columns};
}

}  // namespace

void showPicture(const platform::Picture& picture, std::string_view title, std::string_view caption)
{
    const TextScreen& shown = screen();
    const platform::CellArea area =
        platform::fitPicture(picture, {shown.columns() - frameCells, shown.rows() - frameCells});
    const std::string top = onFrame(title);
    const std::string bottom = onFrame(caption);
    const WindowPlace place = placeFor(area, std::max(platform::screenWidth(top), platform::screenWidth(bottom)));

    const DialogColourRow& colours = dialogColourTable().active;
    const WindowHandle window = openWindow(place,
                                           {colours[dialogEntry::text], colours[dialogEntry::title],
                                            colours[dialogEntry::focus], colours[dialogEntry::frame]},
                                           FrameStyle::twin);
    drawOnFrameLine(place, 0, top, colours[dialogEntry::title]);
    drawOnFrameLine(place, place.rows - 1, bottom, colours[dialogEntry::title]);
    const std::vector<platform::ScreenCell> cells =
        platform::pictureCells(picture, area, detail::terminal().cellCapabilities());
    // Centres a picture narrower than its texts: 30 columns in a 42-column window start at 6. With
    // equal widths this gives 1, the first column inside the frame.
    const int left = (place.columns - area.columns) / 2;
    for (int row = 0; row < area.rows; ++row)
        writeCells(1 + row, left, std::span(cells).subspan(static_cast<std::size_t>(row * area.columns),
                                                           static_cast<std::size_t>(area.columns)));

    saveCursor();
    hideCursor();
    // Whatever closes the picture is its own: no hook of the dialog under it sees it.
    KeyHookList hooks = saveAndClearKeyHooks();
    readKey();
    restoreKeyHooks(std::move(hooks));
    restoreCursor();
    closeWindow(window);
}

}  // namespace kestrova::kit
