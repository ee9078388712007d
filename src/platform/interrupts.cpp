#include "platform/interrupts.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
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

const int handledSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Signals of a crash. Each is passed on afterwards to what handled it before
// (the default action, or a sanitizer that reports), so the crash looks as
// it would have without us.
const int crashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction crashPrevious[std::size(crashSignals)];

// Set by the first handler that cleans up: a second signal, or a crash in a
// restorer, must not go round again.
std::atomic_flag cleanedUp;

void cleanUpOnce()
{
    if (cleanedUp.test_and_set())
        return;
    for (auto& slot : temporaries) {
        if (char* name = slot.name.load())
            ::unlinkat(slot.folder.load(), name, 0);
    }
    for (auto& slot : restorers) {
        if (InterruptRestorer restorer = slot.load())
            restorer();
    }
}

void onInterrupt(int signal)
{
    cleanUpOnce();
    std::signal(signal, SIG_DFL);
    ::raise(signal);
}

bool ignores(const struct sigaction& action)
{
    return !(action.sa_flags & SA_SIGINFO) && action.sa_handler == SIG_IGN;
}

void onCrash(int signal, siginfo_t* info, void*)
{
    const int savedErrno = errno;
    std::size_t index = 0;
    while (index < std::size(crashSignals) && crashSignals[index] != signal)
        ++index;
    if (index == std::size(crashSignals))
        return;
    const struct sigaction& previous = crashPrevious[index];
    // A fault comes from the instruction that made it: returning runs it again
    // and the fault goes to the previous handler, with its own address and
    // registers. A signal that was sent (kill, raise, abort) is sent again.
    bool sent = info->si_code <= 0;
#ifdef BUS_MCEERR_AO
    // A memory error reported ahead of use does not come again either.
    sent = sent || (signal == SIGBUS && info->si_code == BUS_MCEERR_AO);
#endif
    // Sent, and ignored before us: it is ignored still, and nothing ends.
    if (sent && ignores(previous))
        return;
    cleanUpOnce();
    ::sigaction(signal, &previous, nullptr);
    if (sent)
        ::raise(signal);  // blocked here: it arrives once this handler returns
    errno = savedErrno;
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

void addInterruptSignals(sigset_t& set)
{
    for (int signal : handledSignals)
        sigaddset(&set, signal);
}

void installInterruptHandlers()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // While the terminal is given back, nothing else may take it: not
        // another of these signals, not a stop that would take it over again
        // on continuing.
        sigset_t meanwhile;
        sigemptyset(&meanwhile);
        addInterruptSignals(meanwhile);
        sigaddset(&meanwhile, SIGTSTP);

        struct sigaction action {};
        action.sa_handler = onInterrupt;
        action.sa_mask = meanwhile;
        for (int signal : handledSignals) {
            // A signal the program was started with ignored (nohup, a
            // background job) stays ignored.
            struct sigaction previous {};
            if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
                continue;
            sigaction(signal, &action, nullptr);
        }

        // Even where one was ignored at start: the kernel does not let a
        // fault be ignored, and a sent one is left ignored by the handler.
        // On the alternate stack where one is set up (a sanitizer's), so that
        // a stack overflow can be handled too.
        struct sigaction crash {};
        crash.sa_sigaction = onCrash;
        crash.sa_flags = SA_SIGINFO | SA_ONSTACK;
        crash.sa_mask = meanwhile;
        for (std::size_t i = 0; i < std::size(crashSignals); ++i) {
            if (sigaction(crashSignals[i], nullptr, &crashPrevious[i]) == 0)
                sigaction(crashSignals[i], &crash, nullptr);
        }
    });
}

InterruptsHeld::InterruptsHeld()
{
    sigset_t held;
    sigemptyset(&held);
    addInterruptSignals(held);
    ::sigprocmask(SIG_BLOCK, &held, &previous_);
}

InterruptsHeld::~InterruptsHeld() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace kestrova::platform
