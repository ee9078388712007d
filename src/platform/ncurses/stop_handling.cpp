#include "platform/ncurses/stop_handling.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <unistd.h>

#include "platform/ncurses/full_write.h"

namespace kestrova::platform::ncurses {
namespace {

// Read by the signal handler: written only while it is not installed.
int stopDescriptor = -1;
termios stopSavedModes{};
termios stopKeyModes{};
char leaving[512];
std::size_t leavingLength = 0;
char entering[512];
std::size_t enteringLength = 0;
bool armed = false;
struct sigaction ours {};
struct sigaction found {};
volatile std::sig_atomic_t continued = 0;

std::size_t keep(const std::string& sequences, char* into, std::size_t room)
{
    const std::size_t length = std::min(sequences.size(), room);
    std::copy_n(sequences.data(), length, into);
    return length;
}

void onStop(int)
{
    const int savedErrno = errno;
    writeFully(stopDescriptor, leaving, leavingLength);
    ::tcsetattr(stopDescriptor, TCSANOW, &stopSavedModes);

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
    ::tcsetattr(stopDescriptor, TCSANOW, &stopKeyModes);
    writeFully(stopDescriptor, entering, enteringLength);
    continued = 1;
    errno = savedErrno;
}

}  // namespace

void armStopHandling(int descriptor, const termios& savedModes, const termios& keyModes,
                     const std::string& leavingSequences, const std::string& enteringSequences)
{
    disarmStopHandling();
    if (::sigaction(SIGTSTP, nullptr, &found) != 0 || found.sa_handler != SIG_DFL)
        return;
    stopDescriptor = descriptor;
    stopSavedModes = savedModes;
    stopKeyModes = keyModes;
    leavingLength = keep(leavingSequences, leaving, sizeof leaving);
    enteringLength = keep(enteringSequences, entering, sizeof entering);
    ours = {};
    ours.sa_handler = onStop;
    ours.sa_flags = SA_RESTART;
    // Nothing else writes to the terminal meanwhile: not a frame, not an interrupt's restore.
    sigemptyset(&ours.sa_mask);
    for (const int other : {SIGALRM, SIGINT, SIGTERM, SIGHUP})
        sigaddset(&ours.sa_mask, other);
    ::sigaction(SIGTSTP, &ours, nullptr);
    armed = true;
}

void disarmStopHandling()
{
    if (!armed)
        return;
    ::sigaction(SIGTSTP, &found, nullptr);
    armed = false;
    continued = 0;
}

bool continuedSinceAsked()
{
    if (!continued)
        return false;
    continued = 0;
    return true;
}

}  // namespace kestrova::platform::ncurses
