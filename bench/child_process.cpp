/*
 * Starts a program with no terminal, waits for it and hands back its status, usage and times.
 * runPlain forks; the child sets up its standard streams and enters becomeProgram, which never
 * returns, while the parent goes straight to reap. becomeProgram and reap also serve callers that
 * do their own fork.
 */
#include "child_process.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kestrova::bench {
namespace {

std::string variableName(const std::string& assignment)
{
    return assignment.substr(0, assignment.find('='));
}

// Drops each inherited variable the launch names, then adds back the launch's entries that carry a
// value. With TERM=xterm-256color and a bare LINES, the inherited TERM and LINES both go and only
// the new TERM returns.
std::vector<std::string> environmentFor(const Launch& launch)
{
    std::vector<std::string> result;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string name = variableName(*variable);
        bool replaced = false;
        for (const std::string& added : launch.environment)
            replaced = replaced || variableName(added) == name;
        if (!replaced)
            result.emplace_back(*variable);
    }
    for (const std::string& added : launch.environment) {
        if (added.find('=') != std::string::npos)
            result.push_back(added);
    }
    return result;
}

// The pointers lead into the strings' own buffers, so the vector must outlive them and stay
// unchanged. The closing null is how exec finds the end of the list.
std::vector<char*> pointersTo(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// A new file (never one that is there already) as standard output.
bool takeOutput(const std::string& path)
{
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (file < 0)
        return false;
    // The duplicate on standard output keeps the file open after the first descriptor is closed.
    const bool taken = ::dup2(file, STDOUT_FILENO) >= 0;
    ::close(file);
    return taken;
}

}  // namespace

void becomeProgram(const Launch& launch)
{
    std::vector<std::string> arguments = launch.arguments;
    std::vector<std::string> environment = environmentFor(launch);
    std::vector<char*> argv = pointersTo(arguments);
    std::vector<char*> envp = pointersTo(environment);
    if (::chdir(launch.folder.c_str()) != 0) {
        std::fprintf(stderr, "cannot change to %s: %s\n", launch.folder.c_str(), std::strerror(errno));
        ::_exit(127);
    }
    ::execvpe(argv[0], argv.data(), envp.data());
    std::fprintf(stderr, "cannot run %s: %s\n", argv[0], std::strerror(errno));
    ::_exit(127);
}

Ending reap(pid_t child)
{
    Ending ending;
    int status = 0;
    pid_t reaped = -1;
    // A signal handled by the harness can interrupt the wait; without another try the child would
    // stay unreaped.
    do {
        reaped = ::wait4(child, &status, 0, &ending.usage);
    } while (reaped < 0 && errno == EINTR);
    ending.at = Clock::now();
    // Signal 9 gives 137, as a shell reports it. If the wait failed, status keeps its -1.
    if (reaped == child)
        ending.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return ending;
}

std::optional<PlainRun> runPlain(const Launch& launch)
{
    PlainRun run;
    run.started = Clock::now();
    const pid_t child = ::fork();
    if (child < 0) {
        std::perror("fork");
        return std::nullopt;
    }
    if (child == 0) {
        const int nothing = ::open("/dev/null", O_RDONLY);
        if (nothing >= 0)
            ::dup2(nothing, STDIN_FILENO);
        // Opened after the fork, so the run pays for it as under a shell.
        if (launch.outputFile.empty()) {
            ::dup2(STDERR_FILENO, STDOUT_FILENO);
        } else if (!takeOutput(launch.outputFile)) {
            std::fprintf(stderr, "cannot create %s: %s\n", launch.outputFile.c_str(), std::strerror(errno));
            ::_exit(127);
        }
        becomeProgram(launch);
    }
    run.ending = reap(child);
    return run;
}

}  // namespace kestrova::bench
