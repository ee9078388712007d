#pragma once
// Runs the real kestrova-album as a child process, with its output caught in
// files and every wait bounded: a child that does not end in time is killed
// and the test fails instead of hanging.
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "support/scratch_dir.h"

namespace kestrova::testing {

struct CommandOutcome {
    bool ended = false;   // false: it ran past its time and was killed
    int exitStatus = -1;  // when it exited
    int signal = 0;       // when a signal ended it
    std::string out;
    std::string err;
};

class RunningCommand {
public:
    // Starts kestrova-album with these arguments in workingDirectory; its
    // standard output is caught unless it is sent to standardOutput (a path
    // such as /dev/full), or its three standard streams are left closed.
    RunningCommand(const std::vector<std::string>& arguments, const std::string& workingDirectory,
                   const std::string& standardOutput = "", bool streamsClosed = false);
    // Kills a child that is still running.
    ~RunningCommand();
    RunningCommand(const RunningCommand&) = delete;
    RunningCommand& operator=(const RunningCommand&) = delete;

    pid_t pid() const { return pid_; }
    // Waits at most secondsAllowed for the child to end.
    CommandOutcome wait(double secondsAllowed = 60);

private:
    ScratchDir outputFolder_;
    pid_t pid_ = -1;
};

CommandOutcome runAlbumCommand(const std::vector<std::string>& arguments, const std::string& workingDirectory,
                               const std::string& standardOutput = "");
// With standard input, output and error closed, as `<&- >&- 2>&-` leaves them.
CommandOutcome runAlbumCommandWithStreamsClosed(const std::vector<std::string>& arguments,
                                                const std::string& workingDirectory);

// Polls condition until it holds or secondsAllowed have passed.
bool eventually(const std::function<bool()>& condition, double secondsAllowed = 30);

}  // namespace kestrova::testing
