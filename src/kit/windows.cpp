#include "kit/windows.h"

#include "platform/cp437.h"

#include <algorithm>

#include "kit/kit_state.h"
#include "kit/window_frame.h"

namespace kestrova::kit {
namespace {

using detail::Window;

WindowPlace cutToScreen(WindowPlace place)
{
    const TextScreen& screen = detail::state().screen;
    place.rows = std::clamp(place.rows, 1, screen.rows());
    place.columns = std::clamp(place.columns, 1, screen.columns());
    place.top = std::clamp(place.top, 0, screen.rows() - place.rows);
    place.left = std::clamp(place.left, 0, screen.columns() - place.columns);
    return place;
}

WindowHandle freshHandle()
{
    detail::KitState& kit = detail::state();
    do {
        ++kit.lastHandle;
    } while (kit.lastHandle == baseWindow || detail::findWindow(kit.lastHandle));
    return kit.lastHandle;
}

void saveUnder(Window& window)
{
    const TextScreen& screen = detail::state().screen;
    const WindowPlace& place = window.place;
    window.savedUnder.reserve(static_cast<std::size_t>(place.rows) * place.columns);
    for (int row = 0; row < place.rows; ++row) {
        for (int column = 0; column < place.columns; ++column)
            window.savedUnder.push_back(screen.at(place.top + row, place.left + column));
    }
}

void putBack(const Window& window)
{
    TextScreen& screen = detail::state().screen;
    const WindowPlace& place = window.place;
    std::size_t index = 0;
    for (int row = 0; row < place.rows; ++row) {
        for (int column = 0; column < place.columns; ++column)
            screen.put(place.top + row, place.left + column, window.savedUnder[index++]);
    }
}

int frameWidth(const Window& window) { return window.frame == FrameStyle::none ? 0 : 1; }

// A cell at a place inside the window's frame; anything else is left alone.
void putInside(const Window& window, int row, int column, platform::ScreenCell cell)
{
    const int inset = frameWidth(window);
    if (row < inset || row >= window.place.rows - inset || column < inset || column >= window.place.columns - inset)
        return;
    detail::state().screen.put(window.place.top + row, window.place.left + column, cell);
}

}  // namespace

WindowHandle openWindow(WindowPlace place, ColourSet colours, FrameStyle frame)
{
    detail::KitState& kit = detail::state();
    Window window{freshHandle(), cutToScreen(place), colours, frame, kit.active, {}};
    saveUnder(window);
    kit.windows.push_back(std::move(window));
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
    putBack(*found);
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
        for (int column = inset; column < window.place.columns - inset; ++column)
            putInside(window, row, column, {' ', window.colours.text});
    }
}

void placeCursor(int row, int column)
{
    const WindowPlace& place = detail::activeWindowRecord().place;
    moveCursor(place.top + row, place.left + column);
}

void writeCells(int row, int column, std::span<const platform::ScreenCell> cells)
{
    const Window& window = detail::activeWindowRecord();
    for (const platform::ScreenCell& cell : cells)
        putInside(window, row, column++, cell);
}

void writeText(int row, int column, std::string_view text, std::uint8_t attribute)
{
    const Window& window = detail::activeWindowRecord();
    for (const std::uint8_t character : platform::screenCharacters(text))
        putInside(window, row, column++, {character, attribute});
}

}  // namespace kestrova::kit
