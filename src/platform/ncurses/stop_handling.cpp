#include "platform/ncurses/stop_handling.h"

#include <algorithm>
#include <cerrno>
#include <csignal>

#include "platform/interrupts.h"
#include "platform/ncurses/full_write.h"
#include "platform/ncurses/interrupt_restore.h"

namespace kestrova::platform::ncurses {
namespace {

// Read by the signal handler: written only while it is not installed.
termios stopKeyModes{};
char entering[512];
std::size_t enteringLength = 0;
bool armed = false;
struct sigaction ours {};
struct sigaction found {};
bool wakeKeyWait = false;
volatile std::sig_atomic_t continued = 0;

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
    ::sigaction(SIGTSTP, &ours, nullptr);
    ::tcsetattr(restoredDescriptor(), TCSANOW, &stopKeyModes);
    writeFully(restoredDescriptor(), entering, enteringLength);
    continued = 1;
    if (wakeKeyWait)
        ::raise(SIGWINCH);
    errno = savedErrno;
}

}  // namespace

void armStopHandling(const termios& keyModes, const std::string& enteringSequences, bool wakeWaits)
{
    disarmStopHandling();
    if (::sigaction(SIGTSTP, nullptr, &found) != 0 || found.sa_handler != SIG_DFL)
        return;
    stopKeyModes = keyModes;
    enteringLength = std::min(enteringSequences.size(), sizeof entering);
    std::copy_n(enteringSequences.data(), enteringLength, entering);
    wakeKeyWait = wakeWaits;
    ours = {};
    ours.sa_handler = onStop;
    // A read of keys that went on would keep the size change from being seen.
    ours.sa_flags = wakeWaits ? 0 : SA_RESTART;
    // Nothing else writes to the terminal meanwhile: not a frame, not an interrupt's restore.
    sigemptyset(&ours.sa_mask);
    addInterruptSignals(ours.sa_mask);
    sigaddset(&ours.sa_mask, SIGALRM);
    ::sigaction(SIGTSTP, &ours, nullptr);
    armed = true;
}

void disarmStopHandling()
{
    if (!armed)
        return;
    ::sigaction(SIGTSTP, &found, nullptr);
    armed = false;
}

bool continuedSinceAsked()
{
    if (!continued)
        return false;
    continued = 0;
    return true;
}

}  // namespace kestrova::platform::ncurses
