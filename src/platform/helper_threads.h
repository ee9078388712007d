#pragma once
// Threads that do work beside the main one. A helper never takes the
// process's interrupts, the terminal's signals or the timer's: those stay
// with the main thread, whose handlers were written for it. A crash in a
// helper still goes to the crash handlers.
#include <functional>
#include <thread>
#include <vector>

namespace kestrova::platform {

// A running helper, or one that is not joinable when the system would not
// start another thread (the work is then the caller's to do). It is kept
// on `processor` (one of spareProcessors(); -1 leaves it to the system): a
// scheduler that packs new and woken threads onto the processor of the
// thread that woke them (as some virtual machines' do) would otherwise
// leave it queued behind the caller until the caller waits.
std::thread startHelperThread(std::function<void()> work, int processor);

// The processors this process may run on besides the one the caller runs
// on now, from the next one after it round: one for each helper. (The
// caller is kept nowhere: on such a scheduler, woken by a helper, it may
// wait behind it for a while.)
std::vector<int> spareProcessors();

// The processors this process may run on (taskset and cgroups narrow it): 1 at least.
unsigned usableProcessors();

// Whether the file services and the heap in use may both be called from
// several threads at once (not so with the layers tests put in place).
bool servicesServeThreads();

}  // namespace kestrova::platform
