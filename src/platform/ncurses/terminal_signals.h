#pragma once
// The terminal's part in the signal handling, and every piece of state its
// handlers read. A handler cannot call ncurses, so all it needs is fixed
// beforehand, and changed only while no handler that reads it can run. One
// terminal and one frame pacer at a time. The process-wide interrupt and
// crash handlers are interrupts.h's; the terminal joins them as a restorer.
//
//   signal            idle            drawing           reading           stopped         leaving
//   SIGINT SIGTERM    (1)             (2), then (1)     (2)(3), then (1)  held off        held off
//   SIGHUP SIGQUIT
//   SIGSEGV SIGBUS    (4)             (2), then (4)     (2)(3), then (4)  (2), then (4)   (4), once
//   SIGFPE SIGILL
//   SIGABRT
//   SIGTSTP           stops           (2), stops, (5)   (2)(3), stops,    -               held off
//                                                       (5) and (6)
//   SIGALRM           -               (7)               (7)               held off        (8)
//   SIGWINCH          -               - (9)             (10)              -               -
//
// Phases: idle, before the terminal is taken over and after it is given back
// (stop()); drawing, taken over, frames painted and no key read yet;
// reading, the ncurses screen open for keys and clicks; stopped, Ctrl+Z's
// handler running until the shell continues the program; leaving, an
// interrupt's or a crash's cleaning up under way. A "-": nothing of ours,
// whatever the signal did before.
//   (1) interrupts.h, once its handlers are installed (at the first take-over
//       at the latest): hidden temporaries removed, the process ends by the signal.
//   (2) The terminal given back: held frames dropped, the leaving sequences
//       written, the modes it was found in set again.
//   (3) Mouse reports and the keypad's application mode ended too.
//   (4) interrupts.h: cleaned up as (1), then the crash goes on as it would have.
//   (5) When continued: the key modes and the entering sequences again, and
//       the next frame drawn in full. Only where SIGTSTP was left at its
//       default; a shell without job control ignores it.
//   (6) SIGWINCH raised, so that the wait for a key ends and the screen is
//       drawn again; a call the stop cut short fails with EINTR.
//   (7) The pacer's held frame written, the interrupt and stop signals held off.
//   (8) SIGALRM blocked and the held frame forgotten: nothing lands on the
//       screen the user gets back.
//   (9) Noted, so that a frame asks the terminal's size only after a change
//       (and after a stop); the handler is gone before ncurses opens its
//       screen, since ncurses puts its own in place only where it finds none.
//   (10) ncurses' own handler: the key read reports a size change.
#include <csignal>
#include <string>
#include <termios.h>

namespace kestrova::platform::ncurses {

class FramePacer;

// What the handlers give back and take up again.
struct TerminalHold {
    int descriptor = -1;
    termios savedModes{};  // the modes the terminal was found in
    termios keyModes{};    // the modes it is taken up in again after a stop
    std::string leavingSequences;
    std::string enteringSequences;  // sent again after a stop
    bool wakeKeyWait = false;       // (6): while reading
};

// Drawing or reading: an interrupt or a crash gives the terminal back, and
// so does Ctrl+Z for as long as the program is stopped. The interrupt
// handlers must be installed. Called again for each phase, with its data.
void holdTerminal(const TerminalHold& hold);
// Idle: the signals leave the terminal alone again.
void releaseTerminal();
// Whether the program was stopped and continued since the last call.
bool continuedSinceAsked();

// (9): from the take-over until the ncurses screen opens.
void watchSize();
void stopWatchingSize();
// Whether SIGWINCH came since the last call (true when nothing watches).
bool sizeChangedSinceAsked();

// SIGALRM serves this pacer, from its start to its end.
void servePacer(FramePacer& pacer);
void stopServingPacer();
// (8), for a handler that is about to give the terminal back. Async-signal-safe.
void silenceFrames();

// Holds SIGALRM off for its lifetime, when active: while the pacer's held
// bytes change hands.
class AlarmHeld {
public:
    explicit AlarmHeld(bool active);
    ~AlarmHeld();
    AlarmHeld(const AlarmHeld&) = delete;
    AlarmHeld& operator=(const AlarmHeld&) = delete;

private:
    bool active_;
    sigset_t saved_{};
};

}  // namespace kestrova::platform::ncurses
