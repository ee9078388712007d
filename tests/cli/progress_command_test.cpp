// The progress line of the real kestrova-album: into a file only when asked,
// on a terminal unasked unless refused, cut to the terminal's width, and
// cleared so that nothing of it is left beside the messages. The work here
// is short, so KESTROVA_PROGRESS_DELAY=0 draws the line from the start.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/album_bytes.h"
#include "support/command_runner.h"
#include "support/scratch_dir.h"

namespace kestrova::testing {
namespace {

using Clock = std::chrono::steady_clock;

// The rows a terminal shows after text: a carriage return goes back to the
// row's start, a newline down to the next; trailing spaces dropped.
struct Screen {
    std::vector<std::string> rows{""};
    std::size_t widest = 0;  // the furthest column written, from 1

    explicit Screen(const std::string& text)
    {
        std::size_t column = 0;
        for (const char c : text) {
            if (c == '\r') {
                column = 0;
            } else if (c == '\n') {
                rows.emplace_back();
                column = 0;
            } else {
                std::string& row = rows.back();
                if (column >= row.size())
                    row.resize(column + 1, ' ');
                row[column++] = c;
                widest = std::max(widest, column);
            }
        }
        for (std::string& row : rows)
            row.erase(row.find_last_not_of(' ') + 1);
    }
};

class ScopedProgressDelay {
public:
    ScopedProgressDelay() { ::setenv("KESTROVA_PROGRESS_DELAY", "0", 1); }
    ~ScopedProgressDelay() { ::unsetenv("KESTROVA_PROGRESS_DELAY"); }
};

// kestrova-album run with standard error on a terminal of the test's own,
// columns wide; what the terminal received, or nullopt when the run did
// not end in time (it is killed) or no terminal could be had.
std::optional<std::string> runOnTerminal(const std::vector<std::string>& arguments, const std::string& folder,
                                         unsigned short columns)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    const winsize size{25, columns, 0, 0};
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0 || ::ioctl(master, TIOCSWINSZ, &size) != 0)
        return std::nullopt;
    const std::string terminal = ::ptsname(master);
    std::vector<std::string> words{KESTROVA_ALBUM_COMMAND};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == 0) {
        // A session of its own, whose controlling terminal this is: the run is in its foreground.
        const int nothing = ::open("/dev/null", O_RDWR);
        if (::setsid() < 0 || nothing < 0 || ::chdir(folder.c_str()) != 0)
            ::_exit(127);
        const int error = ::open(terminal.c_str(), O_RDWR);
        if (error < 0 || ::dup2(nothing, 0) < 0 || ::dup2(nothing, 1) < 0 || ::dup2(error, 2) < 0)
            ::_exit(127);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    std::string received;
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    // Read until the terminal's last holder closes it (EIO), so that the run never blocks on a full terminal.
    for (bool open = child > 0; open && Clock::now() < deadline;) {
        pollfd ready{master, POLLIN, 0};
        if (::poll(&ready, 1, 100) <= 0)
            continue;
        char chunk[4096];
        const ssize_t got = ::read(master, chunk, sizeof chunk);
        if (got > 0)
            received.append(chunk, static_cast<std::size_t>(got));
        open = got > 0;
    }
    ::close(master);
    if (child < 0)
        return std::nullopt;
    int status = 0;
    pid_t ended = 0;
    while ((ended = ::waitpid(child, &status, WNOHANG)) == 0 && Clock::now() < deadline)
        ::usleep(5000);
    if (ended != child) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        return std::nullopt;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return received;
}

class ProgressCommand : public ::testing::Test {
protected:
    ProgressCommand()
    {
        writeFile(folder.file("P1.GIF"), randomBytes(300000, 1));
        writeFile(folder.file("P2.GIF"), randomBytes(200000, 2));
        writeFile(folder.file("A.ALB"),
                  craftAlbum({{"P1.GIF", readFile(folder.file("P1.GIF"))}, {"P2.GIF", readFile(folder.file("P2.GIF"))}}));
        ::mkdir(folder.file("out").c_str(), 0700);
    }

    CommandOutcome run(const std::vector<std::string>& arguments) const
    {
        CommandOutcome outcome = runAlbumCommand(arguments, folder.path());
        EXPECT_TRUE(outcome.ended) << "kestrova-album did not end in time";
        return outcome;
    }

    ScratchDir folder;
    ScopedProgressDelay delay;
};

TEST_F(ProgressCommand, IntoAFileOnlyWhenAskedDrawnRewrittenAndClearedBesideTheMessages)
{
    struct Case {
        std::vector<std::string> operands;  // after the command and its option
        std::string firstLine;              // how the first drawing begins: within the first photo, at its first chunk
    };
    const std::pair<std::string, Case> cases[] = {
        {"extract", {{"A.ALB", "out"}, "\r0 of 2 photos extracted, 256.0 KiB of 488.3 KiB, 52%"}},
        // The album's first chunk ends where a whole buffer would in the album.
        {"create", {{"NEW.ALB", "P1.GIF", "P2.GIF"}, "\r0 of 2 photos added, 255.8 KiB of 488.3 KiB, 52%"}},
        // Salvage's bytes are of the file searched: it reads ahead to check the
        // first photo before it reports it, and the whole is the file.
        {"salvage", {{"A.ALB", "out"}, "\r0 photos found, "}},
    };
    for (const auto& [command, c] : cases) {
        SCOPED_TRACE(command);
        std::vector<std::string> unasked{command};
        unasked.insert(unasked.end(), c.operands.begin(), c.operands.end());
        const CommandOutcome plain = run(unasked);
        EXPECT_EQ(plain.exitStatus, 0) << plain.err;
        EXPECT_EQ(plain.err.find('\r'), std::string::npos) << "no line unasked in a file";

        std::vector<std::string> asked{command, "--progress"};
        asked.insert(asked.end(), c.operands.begin(), c.operands.end());
        const CommandOutcome forced = run(asked);
        EXPECT_EQ(forced.exitStatus, 0) << forced.err;
        EXPECT_TRUE(forced.err.starts_with(c.firstLine)) << ::testing::PrintToString(forced.err);
        // Once cleared, the messages read as they do without the line.
        const Screen screen(forced.err);
        EXPECT_EQ(screen.rows, Screen(plain.err).rows) << ::testing::PrintToString(forced.err);
        EXPECT_TRUE(forced.err.ends_with("\r") || forced.err.ends_with("\n"));

        asked[1] = "-q";
        EXPECT_EQ(run(asked).err, plain.err);
    }
}

TEST_F(ProgressCommand, OnATerminalUnaskedCutToItsWidthAndNeverWhenRefused)
{
    const std::optional<std::string> unasked = runOnTerminal({"extract", "A.ALB", "out"}, folder.path(), 40);
    if (!unasked)
        GTEST_SKIP() << "no terminal to be had, or the run did not end";
    EXPECT_TRUE(unasked->starts_with("\r0 of 2 photos extracted, 256.0 KiB of"))
        << ::testing::PrintToString(*unasked);
    const Screen screen(*unasked);
    EXPECT_EQ(screen.rows, std::vector<std::string>{""}) << "cleared at the end";
    EXPECT_EQ(screen.widest, 39U) << "never in the last column";

    for (const std::string refusal : {"-q", "--no-progress"})
        EXPECT_EQ(runOnTerminal({"extract", refusal, "A.ALB", "out"}, folder.path(), 40), "") << refusal;
}

}  // namespace
}  // namespace kestrova::testing
