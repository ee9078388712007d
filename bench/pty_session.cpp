#include "pty_session.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <utility>

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utmp.h>

namespace kestrova::bench {

std::optional<PtySession> PtySession::start(const Launch& launch, TerminalSize size)
{
    int master = -1;
    int slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
        std::perror("openpty");
        return std::nullopt;
    }
    winsize window{};
    window.ws_row = static_cast<unsigned short>(size.rows);
    window.ws_col = static_cast<unsigned short>(size.columns);
    // Set before the fork, so the program finds the right size however early it asks.
    if (::ioctl(slave, TIOCSWINSZ, &window) != 0) {
        std::perror("TIOCSWINSZ");
        ::close(master);
        ::close(slave);
        return std::nullopt;
    }
    // Read before the fork, so that times measured from it include the cost of starting the
    // process.
    const Clock::time_point started = Clock::now();
    const pid_t child = ::fork();
    if (child < 0) {
        std::perror("fork");
        ::close(master);
        ::close(slave);
        return std::nullopt;
    }
    if (child == 0) {
        ::close(master);
        // A session of its own with the pty as its controlling terminal and
        // standard input, output and error, so /dev/tty is the pty.
        if (::login_tty(slave) != 0)
            ::_exit(127);
        becomeProgram(launch);
    }
    // Only the child holds the slave now: the terminal closes when it ends.
    ::close(slave);
    return PtySession(master, child, started);
}

PtySession::PtySession(int master, pid_t pid, Clock::time_point started)
    : master_(master), pid_(pid), started_(started)
{
}

// The -1 values leave the moved-from session with nothing to kill or close; otherwise its
// destructor would end the program the new session now owns.
PtySession::PtySession(PtySession&& other) noexcept
    : master_(std::exchange(other.master_, -1)),
      pid_(std::exchange(other.pid_, -1)),
      started_(other.started_),
      output_(std::move(other.output_))
{
}

// A pid still held here means finish has not run. The kill comes first because reap would
// otherwise wait for as long as the program runs.
PtySession::~PtySession()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        reap(pid_);
    }
    if (master_ >= 0)
        ::close(master_);
}

PtySession::Read PtySession::readSome(Clock::duration wait)
{
    // Rounded up, because 0.4 ms cut down to 0 would make poll return at once and the callers'
    // loops spin until the time is over.
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
    pollfd ready{master_, POLLIN, 0};
    const int polled = ::poll(&ready, 1, static_cast<int>(std::max<long long>(milliseconds, 0)));
    if (polled == 0 || (polled < 0 && errno == EINTR))
        return Read::nothing;
    char buffer[65536];
    const ssize_t count = ::read(master_, buffer, sizeof buffer);
    if (count > 0) {
        output_.append(buffer, static_cast<std::size_t>(count));
        return Read::bytes;
    }
    if (count < 0 && errno == EINTR)
        return Read::nothing;
    // EIO: the last holder of the slave side has closed it.
    return Read::closed;
}

// With a quiet of 50 ms and no markers, bytes at 0, 30 and 70 ms and then silence complete the
// burst at about 120 ms, with lastByte at 70. On a timeout or a closed terminal, complete stays
// false but the bytes read so far are still returned.
Burst PtySession::readBurst(const std::vector<std::string>& markers, std::chrono::milliseconds quiet,
                            std::chrono::milliseconds limit)
{
    const std::size_t from = output_.size();
    const Clock::time_point deadline = Clock::now() + limit;
    // Looks only at output since this call, so a text from an earlier burst does not count.
    // Searching all of it, not just the latest read, finds a marker split between two reads.
    auto allArrived = [&] {
        if (markers.empty())
            return output_.size() > from;
        return std::all_of(markers.begin(), markers.end(),
                           [&](const std::string& marker) { return output_.find(marker, from) != std::string::npos; });
    };
    Burst burst;
    bool arrived = false;
    for (;;) {
        const Clock::duration left = deadline - Clock::now();
        if (left <= Clock::duration::zero())
            break;
        // Until the markers are there a pause means nothing, so the wait may use all the time
        // left; afterwards it is at most the quiet period.
        const Read read = readSome(arrived ? std::min<Clock::duration>(quiet, left) : left);
        if (read == Read::closed) {
            burst.programEnded = true;
            break;
        }
        if (read == Read::bytes) {
            burst.lastByte = Clock::now();
            // The clock is checked again because readSome also returns nothing when a signal cuts
            // its wait short.
            arrived = arrived || allArrived();
        } else if (arrived && Clock::now() - burst.lastByte >= quiet) {
            burst.complete = true;
            break;
        }
    }
    burst.bytes = output_.substr(from);
    return burst;
}

bool PtySession::type(std::string_view keys)
{
    // A write may take only part of the keys, so the rest is offered again.
    while (!keys.empty()) {
        const ssize_t written = ::write(master_, keys.data(), keys.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        keys.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

Ending PtySession::finish(std::chrono::milliseconds limit)
{
    const Clock::time_point deadline = Clock::now() + limit;
    // Woken by the program's end itself (a pidfd) rather than by its terminal
    // closing and then waiting for it: on a busy machine each extra wakeup of
    // the harness waits for a processor, and that is not the program's time.
    int ended = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    bool terminalOpen = true;
    for (;;) {
        const Clock::duration left = deadline - Clock::now();
        if (left <= Clock::duration::zero()) {
            ::kill(pid_, SIGKILL);
            break;
        }
        if (ended < 0) {
            if (readSome(left) == Read::closed)
                break;
            continue;
        }
        pollfd ready[2] = {{ended, POLLIN, 0}, {terminalOpen ? master_ : -1, POLLIN, 0}};
        const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left).count();
        if (::poll(ready, 2, static_cast<int>(milliseconds)) < 0) {
            if (errno == EINTR)
                continue;
            // Without the pidfd, the terminal's closing tells the end, within the limit.
            ::close(ended);
            ended = -1;
            continue;
        }
        if (ready[0].revents != 0)
            break;
        if (ready[1].revents != 0 && readSome(Clock::duration::zero()) == Read::closed)
            terminalOpen = false;
    }
    const Ending ending = reap(pid_);
    pid_ = -1;
    if (ended >= 0)
        ::close(ended);
    // What the program wrote last may still be on its way; the terminal
    // closes once it has all been read (unless something the program left
    // running holds it, which the limit ends).
    while (terminalOpen && Clock::now() < deadline && readSome(deadline - Clock::now()) != Read::closed) {
    }
    return ending;
}

}  // namespace kestrova::bench
