/*
 * Holds the one state object that the kit's modules share, and starts and stops the terminal wired
 * into it. useTerminal comes first, since terminal() aborts without one; startTerminal then
 * remembers its result until releaseTerminal clears it.
 */
#include "kit/kit_state.h"

#include <cstdio>
#include <cstdlib>

#include "kit/terminal_link.h"

namespace kestrova::kit {
namespace detail {

KitState& state()
{
    static KitState kitState;
    return kitState;
}

platform::Terminal& terminal()
{
    if (!state().terminal) {
        std::fputs("kit: no terminal wired in (kit::useTerminal)\n", stderr);
        std::abort();
    }
    return *state().terminal;
}

Window* findWindow(WindowHandle handle)
{
    for (Window& window : state().windows) {
        if (window.handle == handle)
            return &window;
    }
    return nullptr;
}

Window& activeWindowRecord()
{
    Window* window = findWindow(state().active);
    // An active handle that matches no window falls back to the base window, which resetWindows
    // puts first in the list.
    return window ? *window : state().windows.front();
}

void resetWindows(int rows, int columns)
{
    KitState& kit = state();
    // Read before the list is cleared, so that the base window's colours survive a reset.
    const ColourSet baseColours = kit.windows.empty() ? startWindowColours : kit.windows.front().colours;
    kit.screen.reset(rows, columns);
    kit.windows.clear();
    kit.windows.push_back({baseWindow, {0, 0, rows, columns}, baseColours, FrameStyle::none, baseWindow, {}});
    kit.active = baseWindow;
}

}  // namespace detail

void useTerminal(platform::Terminal& terminal)
{
    detail::KitState& kit = detail::state();
    // This wipes the whole state, so the terminal pointer and the base window must be set after
    // it.
    kit = detail::KitState{};
    kit.terminal = &terminal;
    detail::resetWindows(25, screenColumns);
}

platform::TerminalStart startTerminal()
{
    detail::KitState& kit = detail::state();
    // A failed start is remembered too and is not tried again until releaseTerminal.
    if (!kit.started)
        kit.started = detail::terminal().start();
    return *kit.started;
}

bool terminalShown()
{
    const detail::KitState& kit = detail::state();
    return kit.started == platform::TerminalStart::ready;
}

void releaseTerminal()
{
    detail::KitState& kit = detail::state();
    if (kit.terminal && kit.started == platform::TerminalStart::ready)
        kit.terminal->stop();
    kit.started.reset();
}

}  // namespace kestrova::kit
