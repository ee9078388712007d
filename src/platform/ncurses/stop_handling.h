#pragma once
// Ctrl+Z (SIGTSTP): the terminal is given back as an interrupt gives it
// (interrupt_restore.h, armed first) while the program is stopped, and taken
// over again when it continues, with the key modes and the entering
// sequences given; what the screen showed is drawn again afterwards. Only
// where SIGTSTP was left at its default (a shell without job control ignores
// it); ncurses, finding it taken, leaves it to us. One terminal at a time.
#include <string>
#include <termios.h>

namespace kestrova::platform::ncurses {

// wakeWaits: a wait for a key ends when the program continues, as after a
// size change (SIGWINCH, which the ncurses screen turns into a resize), so
// that the screen can be drawn again; a call the stop interrupts fails with
// EINTR then. Otherwise interrupted calls go on.
void armStopHandling(const termios& keyModes, const std::string& enteringSequences, bool wakeWaits);
// SIGTSTP back as it was found.
void disarmStopHandling();
// Whether the program was stopped and continued since the last call.
bool continuedSinceAsked();

}  // namespace kestrova::platform::ncurses
