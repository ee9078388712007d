#include "platform/interrupts.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace kestrova::platform {
namespace {

// Fixed tables, read by the handler without locks or allocation. The store
// never has more than a couple of temporaries open at once.
constexpr int temporarySlots = 8;
std::atomic<char*> temporaries[temporarySlots];

constexpr int restorerSlots = 4;
std::atomic<InterruptRestorer> restorers[restorerSlots];

std::mutex tableLock;  // serialises writers only

const int handledSignals[] = {SIGINT, SIGTERM, SIGHUP};

void onInterrupt(int signal)
{
    for (auto& slot : temporaries) {
        if (char* path = slot.load())
            ::unlink(path);
    }
    for (auto& slot : restorers) {
        if (InterruptRestorer restorer = slot.load())
            restorer();
    }
    std::signal(signal, SIG_DFL);
    ::raise(signal);
}

}  // namespace

void registerTemporary(const std::string& path)
{
    std::lock_guard guard(tableLock);
    for (auto& slot : temporaries) {
        if (!slot.load()) {
            slot.store(::strdup(path.c_str()));
            return;
        }
    }
}

void forgetTemporary(const std::string& path)
{
    std::lock_guard guard(tableLock);
    for (auto& slot : temporaries) {
        char* held = slot.load();
        if (held && path == held) {
            slot.store(nullptr);
            std::free(held);
            return;
        }
    }
}

void addInterruptRestorer(InterruptRestorer restorer)
{
    std::lock_guard guard(tableLock);
    for (auto& slot : restorers) {
        if (slot.load() == restorer)
            return;
    }
    for (auto& slot : restorers) {
        if (!slot.load()) {
            slot.store(restorer);
            return;
        }
    }
}

void removeInterruptRestorer(InterruptRestorer restorer)
{
    std::lock_guard guard(tableLock);
    for (auto& slot : restorers) {
        if (slot.load() == restorer)
            slot.store(nullptr);
    }
}

void installInterruptHandlers()
{
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_handler = onInterrupt;
        sigemptyset(&action.sa_mask);
        for (int signal : handledSignals)
            sigaddset(&action.sa_mask, signal);
        for (int signal : handledSignals) {
            // A signal the program was started with ignored (nohup, a
            // background job) stays ignored.
            struct sigaction previous {};
            if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
                continue;
            sigaction(signal, &action, nullptr);
        }
    });
}

}  // namespace kestrova::platform
