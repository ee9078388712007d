// A program started with standard streams closed: they are held on
// /dev/null before it opens anything, so no file it opens takes their numbers.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/standard_streams.h"

namespace kestrova::platform {
namespace {

bool isDevNull(int stream)
{
    struct stat null {};
    struct stat held {};
    return ::stat("/dev/null", &null) == 0 && ::fstat(stream, &held) == 0 && S_ISCHR(held.st_mode) &&
           held.st_rdev == null.st_rdev;
}

// In a child: closes the streams given, holds them, opens a file; the exit
// status tells what came of it.
int childWithClosed(std::initializer_list<int> closed)
{
    const pid_t child = ::fork();
    if (child == 0) {
        for (const int stream : closed)
            ::close(stream);
        if (!holdStandardStreams())
            ::_exit(10);
        for (const int stream : closed) {
            if (!isDevNull(stream))
                ::_exit(20 + stream);
        }
        const int opened = ::open("/proc/self/status", O_RDONLY);
        ::_exit(opened >= 3 ? 0 : 30 + opened);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST(StandardStreams, ClosedOnesAreHeldOnDevNullAndOpenOnesKept)
{
    const std::initializer_list<int> cases[] = {{0, 1, 2}, {1}, {2}, {0, 2}, {}};
    for (const auto& closed : cases)
        EXPECT_EQ(childWithClosed(closed), 0) << "closed: " << closed.size();
    // Open streams are left as they are.
    const int before = ::fcntl(STDOUT_FILENO, F_GETFL);
    ASSERT_TRUE(holdStandardStreams());
    EXPECT_EQ(::fcntl(STDOUT_FILENO, F_GETFL), before);
}

}  // namespace
}  // namespace kestrova::platform
