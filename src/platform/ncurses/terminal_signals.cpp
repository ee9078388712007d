#include "platform/ncurses/terminal_signals.h"

#include <algorithm>
#include <cerrno>

#include "platform/interrupts.h"
#include "platform/ncurses/frame_pacer.h"
#include "platform/ncurses/full_write.h"

namespace kestrova::platform::ncurses {
namespace {

// The terminal as the handlers give it back and take it up again: written
// only while neither the restorer nor the stop handler is in place.
struct HeldTerminal {
    int descriptor = -1;
    termios savedModes{};
    termios keyModes{};
    char leaving[512];
    std::size_t leavingLength = 0;
    char entering[512];
    std::size_t enteringLength = 0;
    bool wakeKeyWait = false;
};
HeldTerminal held;

// SIGTSTP: whether ours is in place, it, and what it replaced.
bool stopArmed = false;
struct sigaction ourStop {};
struct sigaction foundStop {};
volatile std::sig_atomic_t continued = 0;

// SIGWINCH while drawing: whether it came, and what it did before.
bool sizeWatched = false;
volatile std::sig_atomic_t sizeChanged = 0;
struct sigaction previousSizeAction {};

void onSizeChange(int) { sizeChanged = 1; }

// SIGALRM: the pacer it serves, and what it did before.
FramePacer* activePacer = nullptr;
struct sigaction previousAlarm {};

sigset_t alarmOnly()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGALRM);
    return set;
}

std::size_t copied(const std::string& text, char (&room)[512])
{
    const std::size_t length = std::min(text.size(), sizeof room);
    std::copy_n(text.data(), length, room);
    return length;
}

// The restorer (2), and the first half of a stop.
void giveTerminalBack()
{
    silenceFrames();
    writeFully(held.descriptor, held.leaving, held.leavingLength);
    ::tcsetattr(held.descriptor, TCSANOW, &held.savedModes);
}

void onStop(int)
{
    const int savedErrno = errno;
    giveTerminalBack();

    struct sigaction stopNow {};
    stopNow.sa_handler = SIG_DFL;
    sigemptyset(&stopNow.sa_mask);
    ::sigaction(SIGTSTP, &stopNow, nullptr);
    sigset_t stopSignal;
    sigemptyset(&stopSignal);
    sigaddset(&stopSignal, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &stopSignal, nullptr);
    ::raise(SIGTSTP);

    // Continued.
    ::sigaction(SIGTSTP, &ourStop, nullptr);
    ::tcsetattr(held.descriptor, TCSANOW, &held.keyModes);
    writeFully(held.descriptor, held.entering, held.enteringLength);
    continued = 1;
    if (held.wakeKeyWait)
        ::raise(SIGWINCH);
    errno = savedErrno;
}

void armStop()
{
    if (::sigaction(SIGTSTP, nullptr, &foundStop) != 0 || foundStop.sa_handler != SIG_DFL)
        return;
    ourStop = {};
    ourStop.sa_handler = onStop;
    // A read of keys that went on would keep the size change from being seen.
    ourStop.sa_flags = held.wakeKeyWait ? 0 : SA_RESTART;
    // Nothing else writes to the terminal meanwhile: not a frame, not an interrupt's restore.
    sigemptyset(&ourStop.sa_mask);
    addInterruptSignals(ourStop.sa_mask);
    sigaddset(&ourStop.sa_mask, SIGALRM);
    ::sigaction(SIGTSTP, &ourStop, nullptr);
    stopArmed = true;
}

void disarmStop()
{
    if (!stopArmed)
        return;
    ::sigaction(SIGTSTP, &foundStop, nullptr);
    stopArmed = false;
}

void onAlarm(int)
{
    const int savedErrno = errno;
    if (activePacer)
        activePacer->timerFired();
    errno = savedErrno;
}

}  // namespace

void holdTerminal(const TerminalHold& hold)
{
    // The handlers' data changes: not while one of them could run.
    releaseTerminal();
    held.descriptor = hold.descriptor;
    held.savedModes = hold.savedModes;
    held.keyModes = hold.keyModes;
    held.leavingLength = copied(hold.leavingSequences, held.leaving);
    held.enteringLength = copied(hold.enteringSequences, held.entering);
    held.wakeKeyWait = hold.wakeKeyWait;
    addInterruptRestorer(giveTerminalBack);
    armStop();
}

void releaseTerminal()
{
    removeInterruptRestorer(giveTerminalBack);
    disarmStop();
}

void watchSize()
{
    if (sizeWatched)
        return;
    struct sigaction action {};
    action.sa_handler = onSizeChange;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sizeChanged = 0;
    sizeWatched = ::sigaction(SIGWINCH, &action, &previousSizeAction) == 0;
}

void stopWatchingSize()
{
    if (!sizeWatched)
        return;
    ::sigaction(SIGWINCH, &previousSizeAction, nullptr);
    sizeWatched = false;
}

bool sizeChangedSinceAsked()
{
    if (!sizeWatched)
        return true;
    const bool changed = sizeChanged != 0;
    sizeChanged = 0;
    return changed;
}

bool continuedSinceAsked()
{
    if (!continued)
        return false;
    continued = 0;
    return true;
}

void servePacer(FramePacer& pacer)
{
    activePacer = &pacer;
    struct sigaction action {};
    action.sa_handler = onAlarm;
    // Restarted, so that the file work it interrupts goes on; the interrupt
    // and stop signals wait until the handler's write is out.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    addInterruptSignals(action.sa_mask);
    sigaddset(&action.sa_mask, SIGTSTP);
    ::sigaction(SIGALRM, &action, &previousAlarm);
}

void stopServingPacer()
{
    {
        const AlarmHeld alarmHeld(true);
        activePacer = nullptr;
    }
    ::sigaction(SIGALRM, &previousAlarm, nullptr);
}

void silenceFrames()
{
    const sigset_t alarm = alarmOnly();
    ::sigprocmask(SIG_BLOCK, &alarm, nullptr);
    if (activePacer)
        activePacer->forgetHeld();
}

AlarmHeld::AlarmHeld(bool active) : active_(active)
{
    if (active_) {
        const sigset_t alarm = alarmOnly();
        ::sigprocmask(SIG_BLOCK, &alarm, &saved_);
    }
}

AlarmHeld::~AlarmHeld()
{
    if (active_)
        ::sigprocmask(SIG_SETMASK, &saved_, nullptr);
}

}  // namespace kestrova::platform::ncurses
