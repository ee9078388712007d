#include "platform/helper_threads.h"

#include <csignal>
#include <pthread.h>
#include <sched.h>
#include <exception>

#include "platform/file_services.h"
#include "platform/heap.h"

namespace kestrova::platform {

std::thread startHelperThread(std::function<void()> work)
{
    // Read while this is the only thread: reading it sets it for a moment.
    newFilePermissions();
    // A new thread starts with its creator's mask: every signal but those a
    // fault raises in the thread itself (blocking those would kill the
    // process without running the crash handlers).
    sigset_t quiet;
    sigfillset(&quiet);
    for (int crash : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS})
        sigdelset(&quiet, crash);
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &quiet, &previous);
    std::thread helper;
    try {
        helper = std::thread(std::move(work));
    } catch (const std::exception&) {
        // No thread (or no memory for one) to be had: the caller does the work itself.
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return helper;
}

unsigned usableProcessors()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return 1;
    const int count = CPU_COUNT(&allowed);
    return count > 0 ? static_cast<unsigned>(count) : 1;
}

bool servicesServeThreads() { return fileServices().servesThreads() && heap().servesThreads(); }

}  // namespace kestrova::platform
