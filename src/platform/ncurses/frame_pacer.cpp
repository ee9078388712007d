#include "platform/ncurses/frame_pacer.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/time.h>

#include "platform/interrupts.h"
#include "platform/ncurses/full_write.h"

namespace kestrova::platform::ncurses {
namespace {

// More than this is written at once, however soon: the bytes held back stay small.
constexpr std::size_t mostHeld = 64 * 1024;

// The pacer that SIGALRM serves, and what SIGALRM did before it.
FramePacer* activePacer = nullptr;
struct sigaction previousAlarm {};

sigset_t alarmOnly()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGALRM);
    return set;
}

// SIGALRM waits while the held bytes change hands.
class AlarmBlock {
public:
    explicit AlarmBlock(bool active) : active_(active)
    {
        if (active_) {
            const sigset_t alarm = alarmOnly();
            ::sigprocmask(SIG_BLOCK, &alarm, &saved_);
        }
    }
    ~AlarmBlock()
    {
        if (active_)
            ::sigprocmask(SIG_SETMASK, &saved_, nullptr);
    }
    AlarmBlock(const AlarmBlock&) = delete;
    AlarmBlock& operator=(const AlarmBlock&) = delete;

private:
    bool active_;
    sigset_t saved_{};
};

}  // namespace

FramePacer::FramePacer(int descriptor, std::chrono::milliseconds interval)
    : descriptor_(descriptor), interval_(interval)
{
    if (interval_.count() <= 0)
        return;
    activePacer = this;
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

FramePacer::~FramePacer()
{
    if (interval_.count() <= 0)
        return;
    {
        AlarmBlock block(true);
        disarm();
        heldLength_ = 0;
        activePacer = nullptr;
    }
    ::sigaction(SIGALRM, &previousAlarm, nullptr);
}

void FramePacer::send(std::string_view bytes)
{
    const bool paced = interval_.count() > 0;
    // Only an armed timer can run the handler meanwhile.
    AlarmBlock block(paced && armed_);
    if (held_.size() < heldLength_ + bytes.size())
        held_.resize(heldLength_ + bytes.size());
    std::memcpy(held_.data() + heldLength_, bytes.data(), bytes.size());
    heldLength_ += bytes.size();
    if (!paced) {
        writeHeld();
        return;
    }
    const Clock::duration since = Clock::now() - lastSent_;
    if (since >= interval_ || heldLength_ > mostHeld) {
        disarm();
        writeHeld();
    } else if (!armed_) {
        arm(interval_ - since);
    }
}

void FramePacer::flush()
{
    AlarmBlock block(interval_.count() > 0 && armed_);
    disarm();
    if (heldLength_ > 0)
        writeHeld();
}

void FramePacer::drop()
{
    AlarmBlock block(interval_.count() > 0 && armed_);
    disarm();
    heldLength_ = 0;
}

void FramePacer::silence()
{
    const sigset_t alarm = alarmOnly();
    ::sigprocmask(SIG_BLOCK, &alarm, nullptr);
    if (activePacer)
        activePacer->heldLength_ = 0;
}

void FramePacer::writeHeld()
{
    // A terminal that has gone is noticed when keys are read.
    writeFully(descriptor_, held_.data(), heldLength_);
    heldLength_ = 0;
    lastSent_ = Clock::now();
}

void FramePacer::arm(Clock::duration delay)
{
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(delay).count();
    itimerval timer{};
    timer.it_value.tv_sec = static_cast<time_t>(micros / 1'000'000);
    timer.it_value.tv_usec = static_cast<suseconds_t>(micros % 1'000'000);
    if (timer.it_value.tv_sec == 0 && timer.it_value.tv_usec == 0)
        timer.it_value.tv_usec = 1;
    // Before the timer starts: a timer that fires at once clears it again.
    armed_ = true;
    ::setitimer(ITIMER_REAL, &timer, nullptr);
}

void FramePacer::disarm()
{
    if (!armed_)
        return;
    const itimerval stopped{};
    ::setitimer(ITIMER_REAL, &stopped, nullptr);
    armed_ = false;
}

void FramePacer::onAlarm(int)
{
    const int savedErrno = errno;
    if (activePacer) {
        activePacer->armed_ = false;
        if (activePacer->heldLength_ > 0)
            activePacer->writeHeld();
    }
    errno = savedErrno;
}

}  // namespace kestrova::platform::ncurses
