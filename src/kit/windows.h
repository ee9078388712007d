#pragma once
// Windows over the text screen: the full-screen base window 0 and windows
// opened on top of it, each saving the cells under it until it is closed.
// Window coordinates count from the window's top-left corner (its frame).
#include <cstdint>
#include <span>
#include <string_view>

#include "kit/colours.h"
#include "platform/terminal.h"

namespace kestrova::kit {

using WindowHandle = std::uint16_t;
inline constexpr WindowHandle baseWindow = 0;

enum class FrameStyle { none, single, twin };

struct WindowPlace {
    int top = 0;
    int left = 0;
    int rows = 0;
    int columns = 0;
    bool operator==(const WindowPlace&) const = default;
};

// Opens a window cut to the screen, filled with its text colour and framed;
// it becomes the active window.
WindowHandle openWindow(WindowPlace place, ColourSet colours, FrameStyle frame);
// Puts back what was under it; the window that was active when it opened is
// active again if the closed one was. Windows close in the reverse order of
// opening; the base window never closes.
void closeWindow(WindowHandle window);

WindowHandle activeWindow();
// Makes the window active (its colours become the current ones); false when
// no such window is open.
bool activateWindow(WindowHandle window);
WindowPlace windowPlace(WindowHandle window);

// Fills the active window's inside with spaces in its text colour.
void clearWindow();
// The cursor to a place in the active window.
void placeCursor(int row, int column);

// Writes characters as cells into the active window, cut at its inside; a
// control character is drawn as its PC glyph, never acted on.
void writeText(int row, int column, std::string_view text, std::uint8_t attribute);
// Cells as they are (a picture's among them), from left to right.
void writeCells(int row, int column, std::span<const platform::ScreenCell> cells);

}  // namespace kestrova::kit
