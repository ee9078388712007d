#pragma once
// Gives the terminal back when a signal ends the program while the terminal
// is taken over. A signal handler cannot call ncurses, so everything is fixed
// beforehand: the sequences that leave the screen's modes and the terminal
// modes saved before it was taken over. One terminal at a time.
#include <string>
#include <termios.h>

namespace kestrova::platform::ncurses {

// Registers the restorer with the interrupt handlers (platform/interrupts.h),
// which must be installed.
void armInterruptRestore(int descriptor, const termios& savedModes, const std::string& leavingSequences);
void disarmInterruptRestore();

// What the restorer does, for another signal handler that gives the terminal
// back (a stop); async-signal-safe. The descriptor, for taking it up again.
void giveTerminalBack();
int restoredDescriptor();

}  // namespace kestrova::platform::ncurses
