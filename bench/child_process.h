#pragma once
// Starting one program the way every tool of the benchmark is started and
// timed: fork, exec in a given folder, reap, with the program's own usage.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/types.h>

namespace kestrova::bench {

using Clock = std::chrono::steady_clock;

struct Launch {
    std::string folder;                    // the program's current directory
    std::vector<std::string> arguments;    // the program, then its arguments
    // NAME=VALUE in place of the harness's own NAME; a bare NAME removes it.
    std::vector<std::string> environment;
    // With no terminal: a new file that takes standard output, as a shell's
    // `> FILE` would; empty sends it to the harness's standard error.
    std::string outputFile;
};

struct Ending {
    int status = -1;  // exit status, or 128 + the signal that ended it
    rusage usage{};   // of the program alone (ru_maxrss: its peak resident size in KiB)
    Clock::time_point at;
};

// In a forked child: changes to the folder and executes the program; on
// failure tells why on standard error and ends with status 127.
[[noreturn]] void becomeProgram(const Launch& launch);

// Waits for the child and reads the clock as soon as it has ended.
Ending reap(pid_t child);

// Runs the program with no terminal: standard input from /dev/null, its
// output to the launch's output file or else to the harness's standard
// error. Started is read just before the fork.
struct PlainRun {
    Clock::time_point started;
    Ending ending;
};
std::optional<PlainRun> runPlain(const Launch& launch);

}  // namespace kestrova::bench
