#include "platform/helper_threads.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <exception>
#include <memory>
#include <pthread.h>
#include <sched.h>

#include "platform/file_services.h"
#include "platform/heap.h"

namespace kestrova::platform {

std::thread startHelperThread(std::function<void()> work, int processor)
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
        // The work waits until the helper is placed: placing a thread that
        // has already ended would place its caller instead.
        auto placed = std::make_shared<std::atomic<bool>>(false);
        helper = std::thread([placed, work = std::move(work)] {
            placed->wait(false);
            work();
        });
        if (processor >= 0 && processor < CPU_SETSIZE) {
            cpu_set_t only;
            CPU_ZERO(&only);
            CPU_SET(processor, &only);
            // Where it cannot be kept there, it goes wherever the system puts it.
            pthread_setaffinity_np(helper.native_handle(), sizeof only, &only);
        }
        placed->store(true);
        placed->notify_one();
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

std::vector<int> spareProcessors()
{
    std::vector<int> spare;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return spare;
    // From the one after the caller's on, round to it: runs side by side,
    // each on its own processor, then spread their helpers out too.
    const int callers = sched_getcpu();
    for (int step = 1; step <= CPU_SETSIZE; ++step) {
        const int processor = (std::max(callers, 0) + step) % CPU_SETSIZE;
        if (CPU_ISSET(processor, &allowed) && processor != callers)
            spare.push_back(processor);
    }
    // Not known where the caller runs: one fewer, so that one is left to it.
    if (callers < 0 && !spare.empty())
        spare.pop_back();
    return spare;
}

bool servicesServeThreads() { return fileServices().servesThreads() && heap().servesThreads(); }

}  // namespace kestrova::platform
