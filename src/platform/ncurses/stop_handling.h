#pragma once
// Ctrl+Z (SIGTSTP) while the backend draws without an ncurses screen, which
// would otherwise handle it: the terminal is given back while the program is
// stopped and taken over again when it continues; what it showed is drawn
// again with the next frame. Only where SIGTSTP was left at its default (a
// shell without job control ignores it). One terminal at a time.
#include <string>
#include <termios.h>

namespace kestrova::platform::ncurses {

void armStopHandling(int descriptor, const termios& savedModes, const termios& keyModes,
                     const std::string& leavingSequences, const std::string& enteringSequences);
// SIGTSTP back as it was found: before an ncurses screen opens, and on leaving.
void disarmStopHandling();
// Whether the program was stopped and continued since the last call.
bool continuedSinceAsked();

}  // namespace kestrova::platform::ncurses
