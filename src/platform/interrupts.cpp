#include "platform/interrupts.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace kestrova::platform {
namespace {

// Fixed tables, read by the handler without locks or allocation. The store
// never has more than a couple of temporaries open at once.
constexpr int temporarySlots = 8;
struct TemporarySlot {
    std::atomic<int> folder{-1};
    std::atomic<char*> name{nullptr};
};
TemporarySlot temporaries[temporarySlots];

constexpr int restorerSlots = 4;
std::atomic<InterruptRestorer> restorers[restorerSlots];

std::mutex tableLock;  // serialises writers only

const int handledSignals[] = {SIGINT, SIGTERM, SIGHUP};

void onInterrupt(int signal)
{
    for (auto& slot : temporaries) {
        if (char* name = slot.name.load())
            ::unlinkat(slot.folder.load(), name, 0);
    }
    for (auto& slot : restorers) {
        if (InterruptRestorer restorer = slot.load())
            restorer();
    }
    std::signal(signal, SIG_DFL);
    ::raise(signal);
}

}  // namespace

void registerTemporary(int folder, const std::string& name)
{
    std::lock_guard guard(tableLock);
    for (auto& slot : temporaries) {
        if (!slot.name.load()) {
            // The folder first: the handler reads the name, then its folder.
            slot.folder.store(folder);
            slot.name.store(::strdup(name.c_str()));
            return;
        }
    }
}

void forgetTemporary(int folder, const std::string& name)
{
    std::lock_guard guard(tableLock);
    for (auto& slot : temporaries) {
        char* held = slot.name.load();
        if (held && slot.folder.load() == folder && name == held) {
            slot.name.store(nullptr);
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
