#include "platform/helper_threads.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <vector>

namespace kestrova::platform {
namespace {

cpu_set_t affinityOfThisThread()
{
    cpu_set_t mask;
    CPU_ZERO(&mask);
    pthread_getaffinity_np(pthread_self(), sizeof mask, &mask);
    return mask;
}

int onlyProcessorOf(const cpu_set_t& mask)
{
    if (CPU_COUNT(&mask) != 1)
        return -1;
    for (int processor = 0; processor < CPU_SETSIZE; ++processor) {
        if (CPU_ISSET(processor, &mask))
            return processor;
    }
    return -1;
}

// The spare processors are those the caller may run on but its own, and a
// helper started on one is kept there.
TEST(HelperThreads, AHelperIsKeptOnASpareProcessorNeverTheCallers)
{
    const cpu_set_t callers = affinityOfThisThread();
    const int before = sched_getcpu();
    const std::vector<int> spare = spareProcessors();
    const int after = sched_getcpu();
    EXPECT_EQ(spare.size() + 1, usableProcessors());
    for (const int processor : spare) {
        EXPECT_TRUE(CPU_ISSET(processor, &callers)) << processor;
        if (before == after)
            EXPECT_NE(processor, before) << "the caller's own processor is spare";
    }
    if (spare.empty())
        GTEST_SKIP() << "one processor: no helper is kept anywhere";

    for (const int processor : {spare.front(), spare.back(), -1}) {
        // Read once it is placed: it may start before.
        std::atomic<bool> placed = false;
        cpu_set_t kept;
        std::thread helper = startHelperThread(
            [&] {
                while (!placed)
                    std::this_thread::yield();
                kept = affinityOfThisThread();
            },
            processor);
        placed = true;
        ASSERT_TRUE(helper.joinable());
        helper.join();
        if (processor == -1)
            EXPECT_TRUE(CPU_EQUAL(&kept, &callers)) << "left to the system, it may go where the caller may";
        else
            EXPECT_EQ(onlyProcessorOf(kept), processor);
    }
}

}  // namespace
}  // namespace kestrova::platform
