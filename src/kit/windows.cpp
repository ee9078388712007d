/*
 * Keeps a list of open windows in the shared kit state and draws them directly on one text screen,
 * with no separate buffer for each window's contents. Opening copies the cells underneath into the
 * window's record, and closing copies them back. Clearing and writing act on the active window and
 * go through insideRun, which turns window coordinates into a clipped run of screen cells.
 */
#include "kit/windows.h"

#include "platform/cp437.h"

#include <algorithm>
#include <span>
#include <vector>

#include "kit/kit_state.h"
#include "kit/window_frame.h"

namespace kestrova::kit {
namespace {

using detail::Window;

// The size is clamped first because the limits for top and left depend on it. A window that sticks
// out is moved before it is shortened: 20 columns at left 70 on an 80-column screen keep their
// width and move to left 60.
WindowPlace cutToScreen(WindowPlace place)
{
    const TextScreen& screen = detail::state().screen;
    place.rows = std::clamp(place.rows, 1, screen.rows());
    place.columns = std::clamp(place.columns, 1, screen.columns());
    place.top = std::clamp(place.top, 0, screen.rows() - place.rows);
    place.left = std::clamp(place.left, 0, screen.columns() - place.columns);
    return place;
}

// Skips 0, which names the base window, and any handle still open, so a counter that comes round
// cannot give two windows the same handle.
WindowHandle freshHandle()
{
    detail::KitState& kit = detail::state();
    do {
        ++kit.lastHandle;
    } while (kit.lastHandle == baseWindow || detail::findWindow(kit.lastHandle));
    return kit.lastHandle;
}

// Stores the rows one after another, so the cell at row r and column c has index r * columns + c;
// putBack reads them by the same rule.
void saveUnder(Window& window)
{
    const TextScreen& screen = detail::state().screen;
    const WindowPlace& place = window.place;
    window.savedUnder.reserve(static_cast<std::size_t>(place.rows) * place.columns);
    for (int row = 0; row < place.rows; ++row) {
        const std::span<const platform::ScreenCell> under = screen.cells(place.top + row, place.left, place.columns);
        window.savedUnder.insert(window.savedUnder.end(), under.begin(), under.end());
    }
}

void putBack(const Window& window)
{
    TextScreen& screen = detail::state().screen;
    const WindowPlace& place = window.place;
    const std::size_t columns = static_cast<std::size_t>(place.columns);
    for (int row = 0; row < place.rows; ++row) {
        const std::size_t from = static_cast<std::size_t>(row) * columns;
        const std::span<platform::ScreenCell> under = screen.cells(place.top + row, place.left, place.columns);
        // Stops at the first row the saved cells do not cover, so a record with nothing saved
        // leaves the screen as it is.
        if (from + under.size() > window.savedUnder.size())
            return;
        std::copy_n(window.savedUnder.begin() + static_cast<std::ptrdiff_t>(from), under.size(), under.begin());
    }
}

int frameWidth(const Window& window) { return window.frame == FrameStyle::none ? 0 : 1; }

// The screen's cells inside the window's frame on one of its rows, from
// column on for count cells, as far as they stay inside; skipped: how many
// of the count fall before them.
struct InsideRun {
    std::size_t skipped = 0;
    std::span<platform::ScreenCell> cells;
};

// Clips a run to the inside and says how much of its start was lost. In a framed window 20 columns
// wide, 10 cells from column -2 give first 1 and end 8: 3 are skipped and 7 land in columns 1 to
// 7. A row on the frame or outside gives an empty run.
InsideRun insideRun(const Window& window, int row, int column, std::size_t count)
{
    const int inset = frameWidth(window);
    const long long first = std::max(column, inset);
    // Added as long long so that a large column and count cannot overflow int.
    const long long end = std::min<long long>(column + static_cast<long long>(count), window.place.columns - inset);
    if (row < inset || row >= window.place.rows - inset || first >= end)
        return {};
    return {static_cast<std::size_t>(first - column),
            detail::state().screen.cells(window.place.top + row, window.place.left + static_cast<int>(first),
                                         static_cast<int>(end - first))};
}

}  // namespace

WindowHandle openWindow(WindowPlace place, ColourSet colours, FrameStyle frame)
{
    detail::KitState& kit = detail::state();
    // Takes kit.active while it still names the earlier window; closeWindow returns to that one.
    Window window{freshHandle(), cutToScreen(place), colours, frame, kit.active, {}};
    // Has to come before the clearing and framing below, or the window would save its own cells.
    saveUnder(window);
    kit.windows.push_back(std::move(window));
    // Set before clearWindow, which works on whichever window is active.
    kit.active = kit.windows.back().handle;
    clearWindow();
    drawWindowFrame(kit.windows.back().place, frame, colours.frame);
    return kit.active;
}

void closeWindow(WindowHandle handle)
{
    detail::KitState& kit = detail::state();
    if (handle == baseWindow)
        return;
    const auto found = std::find_if(kit.windows.begin(), kit.windows.end(),
                                    [handle](const Window& window) { return window.handle == handle; });
    if (found == kit.windows.end())
        return;
    // The saved cells date from the opening, so closing out of order would paint them over windows
    // opened later.
    putBack(*found);
    // Read before the erase, which destroys the record.
    const WindowHandle before = found->activeBefore;
    kit.windows.erase(found);
    if (kit.active == handle)
        kit.active = detail::findWindow(before) ? before : baseWindow;
}

WindowHandle activeWindow() { return detail::state().active; }

bool activateWindow(WindowHandle handle)
{
    if (!detail::findWindow(handle))
        return false;
    detail::state().active = handle;
    return true;
}

WindowPlace windowPlace(WindowHandle handle)
{
    const Window* window = detail::findWindow(handle);
    return window ? window->place : WindowPlace{};
}

void clearWindow()
{
    const Window& window = detail::activeWindowRecord();
    const int inset = frameWidth(window);
    for (int row = inset; row < window.place.rows - inset; ++row) {
        // The full width is more than the inside holds, and insideRun cuts it: 10 framed columns
        // give 8 cells.
        const InsideRun run = insideRun(window, row, inset, static_cast<std::size_t>(window.place.columns));
        std::fill(run.cells.begin(), run.cells.end(), platform::ScreenCell{' ', window.colours.text});
    }
}

// Counts from the frame's corner without clipping, so in a framed window the inside starts at row
// 1, column 1.
void placeCursor(int row, int column)
{
    const WindowPlace& place = detail::activeWindowRecord().place;
    moveCursor(place.top + row, place.left + column);
}

void writeCells(int row, int column, std::span<const platform::ScreenCell> cells)
{
    const InsideRun run = insideRun(detail::activeWindowRecord(), row, column, cells.size());
    std::copy_n(cells.begin() + static_cast<std::ptrdiff_t>(run.skipped), run.cells.size(), run.cells.begin());
}

void writeText(int row, int column, std::string_view text, std::uint8_t attribute)
{
    const std::vector<std::uint8_t> characters = platform::screenCharacters(text);
    const InsideRun run = insideRun(detail::activeWindowRecord(), row, column, characters.size());
    // Passing over the characters cut off on the left keeps the rest in their own columns.
    auto character = characters.begin() + static_cast<std::ptrdiff_t>(run.skipped);
    for (platform::ScreenCell& cell : run.cells)
        cell = {*character++, attribute};
}

}  // namespace kestrova::kit
