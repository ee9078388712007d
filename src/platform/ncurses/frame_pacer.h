#pragma once
// Sends what the painter builds to the terminal, at most one write per
// interval. A run that changes the screen faster than anyone can see (a
// progress window a photo, each up for a fraction of a millisecond) costs
// one write per interval instead of one per change; what was held back goes
// out when the interval is over (a SIGALRM timer), when the program waits for
// input, or is dropped when the terminal is given back. One pacer at a time.
#include <chrono>
#include <csignal>
#include <cstddef>
#include <string_view>
#include <vector>

namespace kestrova::platform::ncurses {

// About one frame of a 60 Hz display.
inline constexpr std::chrono::milliseconds frameInterval{16};

class FramePacer {
public:
    // A zero interval sends everything at once and leaves SIGALRM alone.
    FramePacer(int descriptor, std::chrono::milliseconds interval);
    ~FramePacer();
    FramePacer(const FramePacer&) = delete;
    FramePacer& operator=(const FramePacer&) = delete;

    // Sends the bytes now, if nothing was sent within the interval, or
    // holds them back until it is over.
    void send(std::string_view bytes);
    // Sends what is held back, now.
    void flush();
    // Forgets what is held back.
    void drop();

    // For the signal handlers (terminal_signals.h) alone; async-signal-safe.
    // What the interval's end does: sends what is held back.
    void timerFired();
    // Forgets what is held back, with SIGALRM blocked: nothing held back may
    // be written after a handler's own bytes.
    void forgetHeld();

private:
    using Clock = std::chrono::steady_clock;

    void writeHeld();  // with SIGALRM blocked, or from its handler
    void arm(Clock::duration delay);
    void disarm();

    int descriptor_;
    std::chrono::milliseconds interval_;
    std::vector<char> held_;
    std::size_t heldLength_ = 0;
    Clock::time_point lastSent_{};
    volatile bool armed_ = false;  // also cleared by the handler
    // While send() changes what is held, the handler only notes that the
    // interval is over; send() then writes. No signal mask to set a frame.
    volatile std::sig_atomic_t changingHeld_ = 0;
    volatile std::sig_atomic_t firedWhileChanging_ = 0;
};

}  // namespace kestrova::platform::ncurses
