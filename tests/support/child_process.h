#pragma once
// Runs a piece of a test in a forked child, for what must not touch the test
// process itself: signals, other users, other mount namespaces. The child
// reports through its exit status and is killed if it overruns its time.
#include <csignal>
#include <cstdio>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrova::testing {

struct ChildOutcome {
    bool exited = false;  // by _exit, with status; otherwise killed by signal
    int status = -1;
    int signal = 0;
};

// The status a child gives when the machine does not let it do its part,
// and the one it ends with when its body throws.
inline constexpr int childCannotRun = 77;
inline constexpr int childThrew = 78;

inline ChildOutcome runInChild(const std::function<int()>& body, unsigned timeoutSeconds = 20)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(timeoutSeconds);
        int status = childThrew;
        try {
            status = body();
        } catch (...) {
        }
        // Never back into the test runner: the parent reports.
        ::_exit(status);
    }
    ChildOutcome outcome;
    int wait = 0;
    if (child < 0 || ::waitpid(child, &wait, 0) != child)
        return outcome;
    if (WIFEXITED(wait)) {
        outcome.exited = true;
        outcome.status = WEXITSTATUS(wait);
    } else if (WIFSIGNALED(wait)) {
        outcome.signal = WTERMSIG(wait);
    }
    return outcome;
}

}  // namespace kestrova::testing
