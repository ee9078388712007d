#include "platform/helper_threads.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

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
        if (before == after) {
            EXPECT_NE(processor, before) << "the caller's own processor is spare";
        }
    }
    if (spare.empty())
        GTEST_SKIP() << "one processor: no helper is kept anywhere";

    for (const int processor : {spare.front(), spare.back(), -1}) {
        cpu_set_t kept;
        std::thread helper = startHelperThread([&kept] { kept = affinityOfThisThread(); }, processor);
        ASSERT_TRUE(helper.joinable());
        helper.join();
        if (processor == -1)
            EXPECT_TRUE(CPU_EQUAL(&kept, &callers)) << "left to the system, it may go where the caller may";
        else
            EXPECT_EQ(onlyProcessorOf(kept), processor);
    }
}

// A helper's work begins only once it is kept where it was asked to be, and
// the caller keeps its own processors, also when the work is over at once
// (placing a thread that has ended would place whoever asks instead).
TEST(HelperThreads, TheWorkBeginsWhereTheHelperIsKeptAndTheCallerStaysFree)
{
    const cpu_set_t callers = affinityOfThisThread();
    const std::vector<int> spare = spareProcessors();
    if (spare.empty())
        GTEST_SKIP() << "one processor: no helper is kept anywhere";
    for (std::size_t round = 0; round < 200; ++round) {
        const int processor = spare[round % spare.size()];
        cpu_set_t atStart;
        std::thread helper = startHelperThread([&atStart] { atStart = affinityOfThisThread(); }, processor);
        ASSERT_TRUE(helper.joinable());
        helper.join();
        ASSERT_EQ(onlyProcessorOf(atStart), processor) << "round " << round << ": the work began before it was placed";
        const cpu_set_t now = affinityOfThisThread();
        ASSERT_TRUE(CPU_EQUAL(&now, &callers)) << "round " << round << ": the caller was kept on one processor";
    }
}

}  // namespace
}  // namespace kestrova::platform
