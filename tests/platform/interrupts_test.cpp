#include <gtest/gtest.h>

#include <csignal>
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

class Interrupt : public ::testing::TestWithParam<int> {};

// An interrupted program leaves no hidden temporary behind, keeps what has
// already taken its final name, restores the terminal and dies by the signal.
TEST_P(Interrupt, RemovesTemporariesRunsRestorersAndEndsByTheSignal)
{
    const int signal = GetParam();
    ScratchDir folder;
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const ChildOutcome outcome = runInChild([&] {
        ::close(pipeEnds[0]);
        restorerPipe = pipeEnds[1];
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
    ::close(pipeEnds[1]);
    char seen[4] = {};
    const ssize_t count = ::read(pipeEnds[0], seen, sizeof seen);
    ::close(pipeEnds[0]);

    EXPECT_FALSE(outcome.exited);
    EXPECT_EQ(outcome.signal, signal);
    std::vector<std::string> kept;
    for (int i = 0; i < 10; ++i)
        kept.push_back("KEEP" + std::to_string(i) + ".ALB");
    EXPECT_EQ(folder.names(), kept);
    EXPECT_EQ(std::string(seen, count > 0 ? static_cast<std::size_t>(count) : 0), "R");
}

INSTANTIATE_TEST_SUITE_P(Signals, Interrupt, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGINT    ? "Int"
                                                : info.param == SIGTERM ? "Term"
                                                                        : "Hangup");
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

}  // namespace
}  // namespace kestrova::testing
