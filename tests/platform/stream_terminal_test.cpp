// Standard output and standard error as a terminal (a pseudo-terminal of
// the test's own, made the controlling terminal of a child's new session), a
// file, and a terminal whose foreground is another process group.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/stream_terminal.h"
#include "support/child_process.h"

namespace kestrova::platform {
namespace {

using testing::childCannotRun;
using testing::runInChild;

// In a child of its own session: a terminal 97 columns wide on the stream's
// descriptor.
bool onTerminalOfItsOwn(int descriptor = STDERR_FILENO)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0 || ::setsid() < 0)
        return false;
    // A session leader's first terminal opened becomes its controlling one.
    const int terminal = ::open(::ptsname(master), O_RDWR);
    const winsize size{25, 97, 0, 0};
    return terminal >= 0 && ::ioctl(master, TIOCSWINSZ, &size) == 0 && ::dup2(terminal, descriptor) >= 0;
}

bool onNull(int descriptor)
{
    const int file = ::open("/dev/null", O_WRONLY);
    return file >= 0 && ::dup2(file, descriptor) >= 0;
}

TEST(StandardError, ATerminalIsToldWithItsWidthAndAFileIsNot)
{
    const testing::ChildOutcome outcome = runInChild([] {
        if (!onTerminalOfItsOwn())
            return childCannotRun;
        if (!standardErrorIsTerminal() || !standardErrorInForeground())
            return 1;
        if (!onNull(STDERR_FILENO))
            return childCannotRun;
        if (standardErrorIsTerminal() || !standardErrorInForeground())
            return 2;
        return 0;
    });
    ASSERT_TRUE(outcome.exited);
    if (outcome.status == childCannotRun)
        GTEST_SKIP() << "no pseudo-terminal here";
    EXPECT_EQ(outcome.status, 0);
}

// Each stream's width is its own terminal's: the other one, a file, has none.
TEST(StandardStreams, EachIsAskedForTheWidthOfItsOwnTerminal)
{
    const struct {
        StandardStream terminal;
        int terminalDescriptor;
        StandardStream file;
        int fileDescriptor;
    } cases[] = {
        {StandardStream::output, STDOUT_FILENO, StandardStream::error, STDERR_FILENO},
        {StandardStream::error, STDERR_FILENO, StandardStream::output, STDOUT_FILENO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.terminalDescriptor);
        const testing::ChildOutcome outcome = runInChild([&c] {
            if (!onTerminalOfItsOwn(c.terminalDescriptor) || !onNull(c.fileDescriptor))
                return childCannotRun;
            return terminalColumns(c.terminal) == 97 && !terminalColumns(c.file) ? 0 : 1;
        });
        ASSERT_TRUE(outcome.exited);
        if (outcome.status == childCannotRun)
            GTEST_SKIP() << "no pseudo-terminal here";
        EXPECT_EQ(outcome.status, 0);
    }
}

TEST(StandardError, AProcessGroupOutOfTheTerminalsForegroundIsNotInIt)
{
    const testing::ChildOutcome outcome = runInChild([] {
        if (!onTerminalOfItsOwn())
            return childCannotRun;
        // As a shell puts a job in the background: a group of its own that the terminal does not have.
        const testing::ChildOutcome job = runInChild([] {
            if (::setpgid(0, 0) != 0)
                return childCannotRun;
            return standardErrorIsTerminal() && !standardErrorInForeground() ? 0 : 1;
        });
        return job.exited ? job.status : 3;
    });
    ASSERT_TRUE(outcome.exited);
    if (outcome.status == childCannotRun)
        GTEST_SKIP() << "no pseudo-terminal or process group here";
    EXPECT_EQ(outcome.status, 0);
}

}  // namespace
}  // namespace kestrova::platform
