/*
 * Starts the album program as a forked child with its output going to files in a folder of the
 * runner's own, then gathers how it ended and what it wrote. The constructor forks and sets up the
 * streams, wait polls until the child ends or its time is up and then reads the files, and the
 * destructor kills a child that was not waited for. The two run functions do all this in one call,
 * and eventually polls a condition with the same kind of deadline and pause.
 */
#include "support/command_runner.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kestrova::testing {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto pollInterval = std::chrono::milliseconds(5);

std::string readText(const std::string& path)
{
    // A child killed before it opened its output has written nothing.
    if (!fileExists(path))
        return {};
    const Bytes bytes = readFile(path);
    return std::string(bytes.begin(), bytes.end());
}

Clock::time_point deadlineAfter(double seconds)
{
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

RunningCommand::RunningCommand(const std::vector<std::string>& arguments, const std::string& workingDirectory,
                               const std::string& standardOutput, bool streamsClosed)
{
    // Everything the child needs is made before fork: after it, only
    // async-signal-safe calls.
    const std::string program = KESTROVA_ALBUM_COMMAND;
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // argv points into the strings of words, so words must be complete by now: a later insertion
    // could move them.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string outPath = standardOutput.empty() ? outputFolder_.file("out") : standardOutput;
    const std::string errPath = outputFolder_.file("err");
    const std::vector<std::string> folder = folderSteps(workingDirectory);

    pid_ = ::fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        // SIGQUIT and crashes dump core by default: never into a test's folder.
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        // A path the caller names is opened without truncation, and before enterFolder, so a
        // relative one starts from the test's own folder.
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | (standardOutput.empty() ? O_TRUNC : 0), 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int nothing = ::open("/dev/null", O_RDONLY);
        if (out < 0 || err < 0 || nothing < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 || ::dup2(nothing, 0) < 0 ||
            enterFolder(folder) != 0)
            ::_exit(127);
        // The handles opened above must go as well as 0, 1 and 2, or the program would inherit
        // them.
        if (streamsClosed) {
            for (const int stream : {0, 1, 2, out, err, nothing})
                ::close(stream);
        }
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
}

RunningCommand::~RunningCommand()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

CommandOutcome RunningCommand::wait(double secondsAllowed)
{
    CommandOutcome outcome;
    const auto deadline = deadlineAfter(secondsAllowed);
    int status = 0;
    pid_t ended = 0;
    // WNOHANG gives 0 while the child runs. The child is looked at before the clock, so one that
    // has already ended is noticed even when no time is allowed.
    while ((ended = ::waitpid(pid_, &status, WNOHANG)) == 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(pollInterval);
    if (ended == 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    } else if (ended == pid_) {
        outcome.ended = true;
        if (WIFEXITED(status))
            outcome.exitStatus = WEXITSTATUS(status);
        if (WIFSIGNALED(status))
            outcome.signal = WTERMSIG(status);
    }
    // Once the child is reaped its number may be used again; -1 keeps the destructor from
    // signalling another process. It also means that wait is for one call only.
    pid_ = -1;
    outcome.out = readText(outputFolder_.file("out"));
    outcome.err = readText(outputFolder_.file("err"));
    return outcome;
}

CommandOutcome runAlbumCommand(const std::vector<std::string>& arguments, const std::string& workingDirectory,
                               const std::string& standardOutput)
{
    RunningCommand command(arguments, workingDirectory, standardOutput);
    return command.wait();
}

CommandOutcome runAlbumCommandWithStreamsClosed(const std::vector<std::string>& arguments,
                                                const std::string& workingDirectory)
{
    RunningCommand command(arguments, workingDirectory, "", true);
    return command.wait();
}

bool eventually(const std::function<bool()>& condition, double secondsAllowed)
{
    const auto deadline = deadlineAfter(secondsAllowed);
    // The condition is tested at least once, and again after the last pause before giving up.
    while (!condition()) {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(pollInterval);
    }
    return true;
}

}  // namespace kestrova::testing
