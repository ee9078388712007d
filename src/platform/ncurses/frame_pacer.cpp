/*
 * Gathers terminal output in a buffer and spaces out the writes, using the process's real-time
 * timer for bytes that must wait. Sending appends, then either writes at once or arms the timer
 * for the rest of the interval; when it fires, timerFired writes what is held. Since that can
 * interrupt an append, two flags pass the work back to send. With an interval of zero or less no
 * timer is used and each send writes directly.
 */
#include "platform/ncurses/frame_pacer.h"

#include <atomic>
#include <cstring>
#include <sys/time.h>

#include "platform/ncurses/full_write.h"
#include "platform/ncurses/terminal_signals.h"

namespace kestrova::platform::ncurses {
namespace {

// More than this is written at once, however soon: the bytes held back stay small.
constexpr std::size_t mostHeld = 64 * 1024;

}  // namespace

FramePacer::FramePacer(int descriptor, std::chrono::milliseconds interval)
    : descriptor_(descriptor), interval_(interval)
{
    if (interval_.count() > 0)
        servePacer(*this);
}

FramePacer::~FramePacer()
{
    if (interval_.count() <= 0)
        return;
    {
        const AlarmHeld alarmHeld(true);
        disarm();
        // Bytes still held are discarded here; flush beforehand if they must reach the terminal.
        heldLength_ = 0;
    }
    stopServingPacer();
}

void FramePacer::send(std::string_view bytes)
{
    const bool paced = interval_.count() > 0;
    changingHeld_ = 1;
    // The fences stop the compiler from moving the buffer changes outside the span that
    // changingHeld_ marks, as seen by a signal handler on this thread.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    // The buffer only grows; heldLength_, not its size, tells how many bytes are waiting.
    if (held_.size() < heldLength_ + bytes.size())
        held_.resize(heldLength_ + bytes.size());
    std::memcpy(held_.data() + heldLength_, bytes.data(), bytes.size());
    heldLength_ += bytes.size();
    std::atomic_signal_fence(std::memory_order_seq_cst);
    changingHeld_ = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (!paced) {
        writeHeld();
        return;
    }
    const AlarmHeld alarmHeld(firedWhileChanging_ != 0);
    const Clock::duration since = Clock::now() - lastSent_;
    if (firedWhileChanging_ || since >= interval_ || heldLength_ > mostHeld) {
        firedWhileChanging_ = 0;
        disarm();
        writeHeld();
    } else if (!armed_) {
        // With a 20 ms interval and 5 ms since the last write, this waits 15 ms. If a timer is
        // already armed, the new bytes go out with it.
        arm(interval_ - since);
    }
}

void FramePacer::flush()
{
    const AlarmHeld alarmHeld(interval_.count() > 0 && armed_);
    disarm();
    if (heldLength_ > 0)
        writeHeld();
}

void FramePacer::drop()
{
    const AlarmHeld alarmHeld(interval_.count() > 0 && armed_);
    disarm();
    heldLength_ = 0;
}

void FramePacer::timerFired()
{
    armed_ = false;
    // The buffer may be half copied or moving to new storage, so the write is left to send.
    if (changingHeld_) {
        firedWhileChanging_ = 1;
        return;
    }
    if (heldLength_ > 0)
        writeHeld();
}

void FramePacer::forgetHeld() { heldLength_ = 0; }

void FramePacer::writeHeld()
{
    // A terminal that has gone is noticed when keys are read.
    writeFully(descriptor_, held_.data(), heldLength_);
    heldLength_ = 0;
    // Taken after the write, so a slow terminal still gets the full interval before the next one.
    lastSent_ = Clock::now();
}

void FramePacer::arm(Clock::duration delay)
{
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(delay).count();
    itimerval timer{};
    timer.it_value.tv_sec = static_cast<time_t>(micros / 1'000'000);
    timer.it_value.tv_usec = static_cast<suseconds_t>(micros % 1'000'000);
    // An all-zero value would stop the timer instead of firing it, leaving the held bytes waiting;
    // 1 microsecond is the shortest delay.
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

}  // namespace kestrova::platform::ncurses
