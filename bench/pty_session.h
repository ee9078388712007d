#pragma once
// One program run in a pseudo-terminal of a given size that is its
// controlling terminal, as a user's terminal would be: the harness reads
// everything the program writes there, noting when each piece arrived, and
// types keys into it.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "child_process.h"

namespace kestrova::bench {

struct TerminalSize {
    int rows = 25;
    int columns = 80;
};

// What the program wrote from one moment until it went quiet.
struct Burst {
    std::string bytes;
    Clock::time_point lastByte;  // when the last of them arrived
    bool complete = false;       // every marker arrived, then the output went quiet
    bool programEnded = false;   // the terminal closed first
};

class PtySession {
public:
    // nullopt (with the reason on standard error) when the program cannot start.
    static std::optional<PtySession> start(const Launch& launch, TerminalSize size);
    PtySession(PtySession&& other) noexcept;
    PtySession& operator=(PtySession&&) = delete;
    ~PtySession();

    Clock::time_point started() const { return started_; }
    pid_t pid() const { return pid_; }
    const std::string& everything() const { return output_; }

    // Reads until every marker has arrived in this burst (with none: at least
    // one byte) and then nothing more for `quiet`; gives up after `limit`.
    Burst readBurst(const std::vector<std::string>& markers, std::chrono::milliseconds quiet,
                    std::chrono::milliseconds limit);
    bool type(std::string_view keys);
    // Reads what the program writes until it ends, reaps it at once, then
    // reads what it left in the terminal; kills it first if it is still
    // running after `limit`.
    Ending finish(std::chrono::milliseconds limit);

private:
    PtySession(int master, pid_t pid, Clock::time_point started);

    enum class Read { bytes, nothing, closed };
    Read readSome(Clock::duration wait);

    int master_ = -1;
    pid_t pid_ = -1;
    Clock::time_point started_;
    std::string output_;
};

}  // namespace kestrova::bench
