#pragma once
// The kit's one state, shared by its modules; kit code only. useTerminal
// starts it afresh.
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "kit/colours.h"
#include "kit/keyboard.h"
#include "kit/mouse.h"
#include "kit/screen.h"
#include "kit/text_screen.h"
#include "kit/video.h"
#include "kit/windows.h"
#include "platform/terminal.h"

namespace kestrova::kit::detail {

struct Window {
    WindowHandle handle = baseWindow;
    WindowPlace place;
    ColourSet colours = startWindowColours;
    FrameStyle frame = FrameStyle::none;
    WindowHandle activeBefore = baseWindow;
    std::vector<platform::ScreenCell> savedUnder;  // row by row, the window's place
};

struct DialogRun;

struct KitState {
    platform::Terminal* terminal = nullptr;
    std::optional<platform::TerminalStart> started;

    TextScreen screen;
    int mode = colourTextMode;
    std::vector<TextCursor> savedCursors;

    std::uint8_t displayClass = monochromeDisplay;
    std::uint8_t colourDisplay = 0;
    bool mouseDriver = false;
    bool mouseInUse = false;
    ScreenPoint lastClick;
    std::vector<ClickRegion> clickRegions;

    std::vector<Window> windows;  // the base window, then the open ones in opening order
    WindowHandle active = baseWindow;
    WindowHandle lastHandle = baseWindow;
    ColourSet messageColours = startMessageColours;
    DialogColourTable dialogColours;

    std::deque<int> keyQueue;
    KeyHookList keyHooks;
    std::vector<int> runningHooks;  // keys whose hook is running, so detached
    KeyTranslation translation = nullptr;

    std::uint16_t options = 0;
    std::uint16_t changed = 0;
    std::vector<DialogRun*> runningDialogs;  // innermost last
};

KitState& state();
// The wired-in terminal; ends the process loudly when there is none.
platform::Terminal& terminal();

Window* findWindow(WindowHandle handle);
Window& activeWindowRecord();

// Puts every window back to one base window over a blank screen of this size.
void resetWindows(int rows, int columns);

}  // namespace kestrova::kit::detail
