#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/file_services.h"
#include "platform/interrupts.h"
#include "support/child_process.h"
#include "support/scratch_dir.h"

namespace kestrova::testing {
namespace {

int restorerPipe = -1;
void restorer() { [[maybe_unused]] const auto written = ::write(restorerPipe, "R", 1); }
void removedRestorer() { [[maybe_unused]] const auto written = ::write(restorerPipe, "X", 1); }

// SIGQUIT and the crash signals dump core by default: not into the test's folder.
void noCoreFiles()
{
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
}

// All a child wrote to the pipe before it ended.
std::string drained(int pipeEnd)
{
    std::string text;
    char buffer[64];
    ssize_t count;
    while ((count = ::read(pipeEnd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(count));
    ::close(pipeEnd);
    return text;
}

// What a child did, and what its restorers (and handlers) reported on the pipe.
struct Reported {
    ChildOutcome outcome;
    std::string written;
};

int previousPipe = -1;

// Runs body in a child whose restorers report on a pipe, with no core file.
Reported runReporting(const std::function<int()>& body)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const ChildOutcome outcome = runInChild([&] {
        ::close(pipeEnds[0]);
        restorerPipe = previousPipe = pipeEnds[1];
        noCoreFiles();
        return body();
    });
    ::close(pipeEnds[1]);
    return {outcome, drained(pipeEnds[0])};
}

class Interrupt : public ::testing::TestWithParam<int> {};

// An interrupted program leaves no hidden temporary behind, keeps what has
// already taken its final name, restores the terminal and dies by the signal.
TEST_P(Interrupt, RemovesTemporariesRunsRestorersAndEndsByTheSignal)
{
    const int signal = GetParam();
    ScratchDir folder;
    const Reported reported = runReporting([&] {
        std::signal(signal, SIG_DFL);  // as a program started in the foreground has it
        platform::installInterruptHandlers();
        platform::addInterruptRestorer(restorer);
        platform::addInterruptRestorer(removedRestorer);
        platform::removeInterruptRestorer(removedRestorer);
        platform::FileServices& files = platform::posixFileServices();
        const platform::FolderHandle here = files.openFolder(folder.path());
        // More than the handler has room for, so a slot not given back shows.
        for (int i = 0; i < 10; ++i) {
            std::string kept, removed;
            files.close(files.createTemporaryAt(here, kept));
            files.renameAt(here, kept, "KEEP" + std::to_string(i) + ".ALB");
            files.close(files.createTemporaryAt(here, removed));
            files.removeAt(here, removed);
        }
        std::string pending;
        files.close(files.createTemporaryAt(here, pending));
        ::raise(signal);
        return 1;  // not reached when the handler works
    });
    const ChildOutcome& outcome = reported.outcome;

    EXPECT_FALSE(outcome.exited);
    EXPECT_EQ(outcome.signal, signal);
    std::vector<std::string> kept;
    for (int i = 0; i < 10; ++i)
        kept.push_back("KEEP" + std::to_string(i) + ".ALB");
    EXPECT_EQ(folder.names(), kept);
    EXPECT_EQ(reported.written, "R");
}

INSTANTIATE_TEST_SUITE_P(Signals, Interrupt, ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGINT    ? "Int"
                                                : info.param == SIGTERM ? "Term"
                                                : info.param == SIGHUP  ? "Hangup"
                                                                        : "Quit");
                         });

// A program started with a signal ignored (nohup, a background job) keeps
// ignoring it: the handlers must not turn it into a way to end the program.
TEST(Interrupt, SignalIgnoredAtStartStaysIgnored)
{
    ScratchDir folder;
    const ChildOutcome outcome = runInChild([&] {
        std::signal(SIGHUP, SIG_IGN);
        platform::installInterruptHandlers();
        std::string pending;
        platform::FileServices& files = platform::posixFileServices();
        files.close(files.createTemporaryAt(files.openFolder(folder.path()), pending));
        ::raise(SIGHUP);
        return fileExists(folder.file(pending)) ? 0 : 1;
    });
    EXPECT_TRUE(outcome.exited) << "ended by signal " << outcome.signal;
    EXPECT_EQ(outcome.status, 0) << "the temporary was removed";
}

// A shell without job control starts a background job with SIGINT and
// SIGQUIT ignored, so that Ctrl+C and Ctrl+\ meant for the foreground leave
// it be. SIGTERM still ends it, through the handlers.
TEST(Interrupt, BackgroundJobKeepsIgnoringTheKeyboardSignals)
{
    ScratchDir folder;
    const ChildOutcome outcome = runInChild([&] {
        noCoreFiles();
        std::signal(SIGINT, SIG_IGN);
        std::signal(SIGQUIT, SIG_IGN);
        std::signal(SIGTERM, SIG_DFL);
        platform::installInterruptHandlers();
        std::string pending;
        platform::FileServices& files = platform::posixFileServices();
        files.close(files.createTemporaryAt(files.openFolder(folder.path()), pending));
        ::raise(SIGINT);
        ::raise(SIGQUIT);
        if (!fileExists(folder.file(pending)))
            return 2;
        ::raise(SIGTERM);
        return 1;
    });
    EXPECT_FALSE(outcome.exited) << "exited with " << outcome.status;
    EXPECT_EQ(outcome.signal, SIGTERM);
    EXPECT_EQ(folder.names(), std::vector<std::string>{});
}

// Ways to crash. The faults are real ones the kernel raises, on memory that
// is there to be faulted on: no undefined behaviour for a sanitizer to catch
// first.
void* protectedPage()
{
    return ::mmap(nullptr, static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)), PROT_NONE,
                  MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
}

// A page of a file that has no bytes there.
void* pagePastTheEnd()
{
    const int file = ::memfd_create("kestrova-empty", 0);
    return ::mmap(nullptr, static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)), PROT_READ | PROT_WRITE, MAP_SHARED,
                  file, 0);
}

void* volatile faultAt = nullptr;
void touch(void* page)
{
    faultAt = page;
    *static_cast<volatile char*>(page) = 1;
}

void writeToAProtectedPage() { touch(protectedPage()); }
void writePastTheEndOfAFile() { touch(pagePastTheEnd()); }
void abortNow() { std::abort(); }
void raiseSegv() { ::raise(SIGSEGV); }
void killWithBus() { ::kill(::getpid(), SIGBUS); }
void raiseFpe() { ::raise(SIGFPE); }
void raiseIll() { ::raise(SIGILL); }

struct CrashCase {
    const char* name;
    int signal;
    void (*crash)();
    bool fault;  // the kernel's, rather than sent
};

const CrashCase crashCases[] = {
    {"SegvFault", SIGSEGV, writeToAProtectedPage, true},
    {"BusFault", SIGBUS, writePastTheEndOfAFile, true},
    {"SegvRaised", SIGSEGV, raiseSegv, false},
    {"BusKilled", SIGBUS, killWithBus, false},
    {"FpeRaised", SIGFPE, raiseFpe, false},
    {"IllRaised", SIGILL, raiseIll, false},
    {"Abort", SIGABRT, abortNow, false},
};

void PrintTo(const CrashCase& c, std::ostream* out) { *out << c.name; }

class Crash : public ::testing::TestWithParam<CrashCase> {};

// A crash still gives the terminal back and removes the hidden temporaries,
// and then ends the process by its signal as it would have.
TEST_P(Crash, RunsTheRestorersAndEndsByTheSignal)
{
    ScratchDir folder;
    const Reported reported = runReporting([&] {
        // The default action, also where a sanitizer put its handler.
        std::signal(GetParam().signal, SIG_DFL);
        platform::installInterruptHandlers();
        platform::addInterruptRestorer(restorer);
        std::string pending;
        platform::FileServices& files = platform::posixFileServices();
        files.close(files.createTemporaryAt(files.openFolder(folder.path()), pending));
        GetParam().crash();
        return 1;
    });
    const ChildOutcome& outcome = reported.outcome;

    EXPECT_FALSE(outcome.exited) << "exited with " << outcome.status;
    EXPECT_EQ(outcome.signal, GetParam().signal);
    EXPECT_EQ(reported.written, "R");
    EXPECT_EQ(folder.names(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Signals, Crash, ::testing::ValuesIn(crashCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What the previous handler saw: F for the fault itself (the kernel's, at
// the address touched), S for a signal sent.
void previousHandler(int, siginfo_t* info, void*)
{
    const char* seen = info->si_code > 0 ? (info->si_addr == faultAt ? "F" : "?") : "S";
    [[maybe_unused]] const auto written = ::write(previousPipe, seen, 1);
    ::_exit(42);
}

class CrashAfterAHandler : public ::testing::TestWithParam<CrashCase> {};

// A handler that was there before (a sanitizer's) still gets the crash, after
// the restorers, and a fault reaches it as the fault itself, so that it can
// tell where it happened.
TEST_P(CrashAfterAHandler, ReachesThatHandlerAfterTheRestorers)
{
    const Reported reported = runReporting([&] {
        struct sigaction previous {};
        previous.sa_sigaction = previousHandler;
        previous.sa_flags = SA_SIGINFO;
        sigemptyset(&previous.sa_mask);
        ::sigaction(GetParam().signal, &previous, nullptr);
        platform::installInterruptHandlers();
        platform::addInterruptRestorer(restorer);
        GetParam().crash();
        return 1;
    });
    const ChildOutcome& outcome = reported.outcome;

    EXPECT_TRUE(outcome.exited) << "ended by signal " << outcome.signal;
    EXPECT_EQ(outcome.status, 42);
    EXPECT_EQ(reported.written, GetParam().fault ? "RF" : "RS");
}

INSTANTIATE_TEST_SUITE_P(Signals, CrashAfterAHandler, ::testing::ValuesIn(crashCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The kernel will not let a fault be ignored; a crash signal that is sent is
// left ignored, as it was found, and does not give the terminal back.
TEST(Crash, ASentSignalIgnoredAtStartStaysIgnoredButAFaultIsNot)
{
    const Reported reported = runReporting([&] {
        std::signal(SIGSEGV, SIG_IGN);
        platform::installInterruptHandlers();
        platform::addInterruptRestorer(restorer);
        ::raise(SIGSEGV);
        [[maybe_unused]] const auto written = ::write(restorerPipe, "-", 1);
        writeToAProtectedPage();
        return 1;
    });
    const ChildOutcome& outcome = reported.outcome;

    EXPECT_FALSE(outcome.exited) << "exited with " << outcome.status;
    EXPECT_EQ(outcome.signal, SIGSEGV);
    EXPECT_EQ(reported.written, "-R");
}

void crashingRestorer()
{
    restorer();
    writeToAProtectedPage();
}

// A restorer that crashes ends the process by that crash, without being run
// again for it.
TEST(Crash, InARestorerEndsTheProcessWithoutRunningTheRestorersAgain)
{
    const Reported reported = runReporting([&] {
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGSEGV, SIG_DFL);
        platform::installInterruptHandlers();
        platform::addInterruptRestorer(crashingRestorer);
        ::raise(SIGTERM);
        return 1;
    });
    const ChildOutcome& outcome = reported.outcome;

    EXPECT_FALSE(outcome.exited) << "exited with " << outcome.status;
    EXPECT_EQ(outcome.signal, SIGSEGV);
    EXPECT_EQ(reported.written, "R");
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool addressSanitizer = true;
#else
constexpr bool addressSanitizer = false;
#endif
#else
constexpr bool addressSanitizer = false;
#endif

// In the sanitizer build, a fault is still reported by AddressSanitizer, once
// the terminal is back.
TEST(Crash, AddressSanitizerStillReportsAFault)
{
    if (!addressSanitizer)
        GTEST_SKIP() << "not built with AddressSanitizer";
    ScratchDir logFolder;
    const std::string log = logFolder.file("stderr");
    const Reported reported = runReporting([&] {
        const int logFile = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (logFile < 0 || ::dup2(logFile, STDERR_FILENO) < 0)
            return childCannotRun;
        platform::installInterruptHandlers();
        platform::addInterruptRestorer(restorer);
        writeToAProtectedPage();
        return 1;
    });

    EXPECT_EQ(reported.written, "R");
    const Bytes report = readFile(log);
    EXPECT_NE(std::string(report.begin(), report.end()).find("AddressSanitizer: SEGV"), std::string::npos)
        << std::string(report.begin(), report.end());
}

}  // namespace
}  // namespace kestrova::testing
