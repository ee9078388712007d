#pragma once
// The terminal backend for real terminals, on ncursesw. It draws on the
// controlling terminal (/dev/tty), never on standard output, and takes it
// over only from start() to stop(): alternate screen, raw keys, mouse
// reports unless VMOUSE is exactly "NO". An interrupt, a crash or a stop
// gives the terminal back as well (terminal_signals.h). Before start() and
// after stop() it draws nothing and reads Esc.
//
// It draws from the terminfo entry alone, and opens the ncurses screen that
// reads keys and clicks only when the program first waits for input: a run
// that never asks the user anything (an extraction) does not pay for it.
// Frames go out through a pacer, at most one write per frame interval.
#include <memory>

#include "platform/terminal.h"

namespace kestrova::platform {

std::unique_ptr<Terminal> makeNcursesTerminal();

namespace ncurses {

// Whether VMOUSE (null when unset) lets the kit use a mouse.
bool mouseWanted(const char* vmouse);

}  // namespace ncurses
}  // namespace kestrova::platform
