#pragma once
// Which terminal the kit draws on and reads from. A program wires one backend
// in before its first kit operation; tests wire in the headless one.
#include "platform/terminal.h"

namespace kestrova::kit {

// Puts the kit on this terminal with a fresh state: the base window only, no
// hooks, an empty key queue, start colours. The terminal is started by the
// first text-mode set (setupScreen's first step), not here.
void useTerminal(platform::Terminal& terminal);

// Takes the terminal over once; later calls give the first answer again.
platform::TerminalStart startTerminal();
// Whether the kit's terminal was started and shows the screen.
bool terminalShown();

// Gives the terminal back as it was (before a closing message is printed).
void releaseTerminal();

}  // namespace kestrova::kit
