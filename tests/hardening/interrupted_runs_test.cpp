// SIGINT, SIGTERM and SIGHUP sent with kill(2), and SIGQUIT typed as Ctrl+\,
// to the real kestrova in tmux at 80x25 while it is in the middle of copying
// a photo, in both modes: the terminal is given back, no hidden temporary is
// left, the file of the same name that was there before is untouched, and
// the shell sees the signal.
// And Ctrl+Z, in the middle of an extraction and in the builder: the shell
// has the terminal, in its own modes, while the program is stopped; after fg
// the run goes on to its end, and the builder's dialog is drawn again; with
// SIGTSTP ignored from the start, Ctrl+Z stops nothing.
#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <unistd.h>

#include "hardening_support.h"
#include "support/album_bytes.h"
#include "support/scratch_dir.h"
#include "support/tmux_session.h"

namespace kestrova::testing {
namespace {

const std::string program = KESTROVA_PROGRAM;
const char* const terminalSetting = "TERM=xterm-256color LANG=C.UTF-8";

// The photos are holes: big enough that a copy takes a good while, though
// they take no room and the signal comes long before much is written.
constexpr std::int32_t extractedPhotoLength = 1 << 30;
constexpr std::int64_t builtPhotoLength = 256 * mebibyte;

enum class Mode { extraction, build };

struct InterruptCase {
    Mode mode;
    int signal;
    const char* key = nullptr;  // typed, for the terminal to send the signal; else kill(2)
};

std::string caseName(const InterruptCase& c)
{
    const char* signal = c.signal == SIGINT    ? "SIGINT"
                         : c.signal == SIGTERM ? "SIGTERM"
                         : c.signal == SIGHUP  ? "SIGHUP"
                                               : "SIGQUIT";
    return std::string(c.mode == Mode::extraction ? "Extraction" : "Build") + "_" + signal + (c.key ? "_key" : "");
}

void PrintTo(const InterruptCase& c, std::ostream* out) { *out << caseName(c); }

std::string realPath(const std::string& path)
{
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? resolved : path;
}

pid_t parentOf(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(in, stat);
    // pid (command) state ppid ...: the command may hold spaces and brackets.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    char state = 0;
    int parent = -1;
    return std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &parent) == 2 ? parent : -1;
}

// The kestrova process that the pane's shell started, or -1.
pid_t programStartedBy(pid_t shell)
{
    const std::string wanted = realPath(program);
    DIR* processes = ::opendir("/proc");
    if (!processes)
        return -1;
    pid_t found = -1;
    while (const dirent* entry = ::readdir(processes)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (*end != '\0' || pid <= 0 || parentOf(static_cast<pid_t>(pid)) != shell)
            continue;
        char executable[PATH_MAX];
        const ssize_t length =
            ::readlink(("/proc/" + std::to_string(pid) + "/exe").c_str(), executable, sizeof executable - 1);
        if (length > 0 && std::string(executable, static_cast<std::size_t>(length)) == wanted) {
            found = static_cast<pid_t>(pid);
            break;
        }
    }
    ::closedir(processes);
    return found;
}

class InterruptedRun : public ::testing::TestWithParam<InterruptCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmuxAvailable()) << "these tests need tmux";
        if (!hasFreeRoom(folder.path(), 3 * gibibyte))
            GTEST_SKIP() << "needs 3 GiB free in " << folder.path();
    }

    ScratchDir folder;
};

TEST_P(InterruptedRun, GivesTheTerminalBackLeavesNoTemporaryAndKeepsTheOlderFile)
{
    const bool build = GetParam().mode == Mode::build;
    std::string keptName;
    Bytes kept;
    if (build) {
        for (const char* photo : {"A.GIF", "B.GIF", "C.GIF"})
            writeSparseFile(folder.file(photo), builtPhotoLength);
        keptName = "TRIP.ALB";
        kept = craftAlbum({{"OLD.GIF", randomBytes(5000, 2)}});
    } else {
        // Small photos after the big one: none may be named before it, nor
        // anything of them left behind.
        std::vector<CraftedPhoto> small;
        for (int i = 0; i < 30; ++i)
            small.push_back({"S" + std::to_string(i) + ".GIF", randomBytes(10000, 10 + static_cast<std::uint32_t>(i))});
        writeSparseAlbum(folder.file("BIG.ALB"), "BIG.GIF", extractedPhotoLength, small);
        keptName = "BIG.GIF";
        kept = randomBytes(5000, 1);
    }
    writeFile(folder.file(keptName), kept);
    const std::vector<std::string> namesBefore = folder.names();

    // SIGQUIT dumps core by default, and there the core would be left in the folder.
    TmuxSession session("cd '" + folder.path() + "' && ulimit -c 0 && " +
                        programCommand(program, terminalSetting, build ? "build" : ""));
    const pid_t shell = std::stoi(session.query("#{pane_pid}"));
    pid_t running = -1;
    ASSERT_TRUE(session.waitUntil([&] { return (running = programStartedBy(shell)) > 0; }))
        << "kestrova did not start";
    if (build) {
        ASSERT_TRUE(session.waitForText(" Photo Album Builder "));
        session.sendKeys({"trip", "Tab", "Space", "Tab", "Space", "Tab", "Space", "M-b"});
    }
    // Past the entry (or, extracting, past nothing): photo bytes are being copied.
    ASSERT_TRUE(waitForCopyUnderWay(running, folder.path(), build ? 256 : 0)) << "no copy was seen under way";
    if (GetParam().key)
        session.sendKeys({GetParam().key});
    else
        ASSERT_EQ(::kill(running, GetParam().signal), 0);

    EXPECT_TRUE(session.waitForText("ended " + std::to_string(128 + GetParam().signal)))
        << "the shell did not see the signal; the pane shows:\n"
        << ::testing::PrintToString(session.lines());
    EXPECT_EQ(session.modes(), untouchedModes);
    EXPECT_EQ(folder.names(), namesBefore) << "a temporary was left behind";
    EXPECT_EQ(readFile(folder.file(keptName)), kept);
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedRun,
                         ::testing::Values(InterruptCase{Mode::extraction, SIGINT},
                                           InterruptCase{Mode::extraction, SIGTERM},
                                           InterruptCase{Mode::extraction, SIGHUP},
                                           InterruptCase{Mode::extraction, SIGQUIT, "C-\\"},
                                           InterruptCase{Mode::build, SIGINT}, InterruptCase{Mode::build, SIGTERM},
                                           InterruptCase{Mode::build, SIGHUP},
                                           InterruptCase{Mode::build, SIGQUIT, "C-\\"}),
                         [](const auto& info) { return caseName(info.param); });

// The state letter of /proc/<pid>/stat: T while stopped.
char processState(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(in, stat);
    const std::size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() ? stat[close + 2] : '?';
}

TEST_F(InterruptedRun, StoppedMidExtractionTheShellHasTheTerminalUntilTheRunGoesOn)
{
    writeSparseAlbum(folder.file("BIG.ALB"), "BIG.GIF", extractedPhotoLength);
    TmuxSession session("cd '" + folder.path() + "' && exec bash --norc --noprofile -i");
    const pid_t shell = std::stoi(session.query("#{pane_pid}"));
    session.sendKeys({"env " + std::string(terminalSetting) + " '" + program + "'; echo ended $?", "Enter"});
    pid_t running = -1;
    ASSERT_TRUE(session.waitUntil([&] { return (running = programStartedBy(shell)) > 0; }))
        << "kestrova did not start";
    ASSERT_TRUE(waitForCopyUnderWay(running, folder.path(), 0)) << "no copy was seen under way";

    session.sendKeys({"C-z"});
    ASSERT_TRUE(session.waitUntil([&] { return processState(running) == 'T'; })) << "kestrova did not stop";
    EXPECT_TRUE(session.waitUntil([&] { return session.modes() == untouchedModes; })) << session.modes();

    session.sendKeys({"fg", "Enter"});
    EXPECT_TRUE(session.waitForText("Thank you for supporting Brimwell Software, Inc."))
        << ::testing::PrintToString(session.lines());
    EXPECT_EQ(session.modes(), untouchedModes);
    EXPECT_EQ(fileSize(folder.file("BIG.GIF")), extractedPhotoLength);
}

TEST_F(InterruptedRun, StoppedInTheBuilderTheShellHasItsModesAndTheDialogComesBack)
{
    for (const char* photo : {"A.GIF", "B.GIF"})
        writeFile(folder.file(photo), randomBytes(100, 3));
    // dash sets no modes of its own: it shows the ones it is given back.
    TmuxSession session("cd '" + folder.path() + "' && exec env -i PATH=/usr/bin:/bin " + terminalSetting +
                        " dash -i");
    session.sendKeys({"'" + program + "' build", "Enter"});
    ASSERT_TRUE(session.waitForText(" Photo Album Builder "));

    session.sendKeys({"C-z"});
    ASSERT_TRUE(session.waitUntil([&] { return session.modes() == untouchedModes; })) << session.modes();
    // Typed text echoes and Enter ends the line only in the shell's own modes.
    session.sendKeys({"echo typed-$((20+22))", "Enter"});
    EXPECT_TRUE(session.waitForText("typed-42")) << ::testing::PrintToString(session.lines());

    session.sendKeys({"fg", "Enter"});
    EXPECT_TRUE(session.waitForText(" Photo Album Builder ")) << "the dialog was not drawn again";
    EXPECT_EQ(session.modes(), "alternate 1, cursor 1, mouse 1, cursor keys 1, keypad 1");
    session.sendKeys({"Escape"});
    EXPECT_TRUE(session.waitUntil([&] { return session.modes() == untouchedModes; })) << session.modes();
}

// Whether the process ignores the signal, from the SigIgn mask of /proc/<pid>/status.
bool ignores(pid_t pid, int signal)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("SigIgn:"))
            return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1) != 0;
    return false;
}

// A program started with SIGTSTP ignored (by a parent that wants no stops,
// or a shell without job control) keeps it ignored: Ctrl+Z leaves the dialog
// as it is. Started from a shell with job control, so that a stop would stop.
TEST_F(InterruptedRun, CtrlZWithTheStopIgnoredFromTheStartLeavesTheBuilderRunning)
{
    for (const char* photo : {"A.GIF", "B.GIF"})
        writeFile(folder.file(photo), randomBytes(100, 3));
    TmuxSession session("cd '" + folder.path() + "' && exec env -i PATH=/usr/bin:/bin " + terminalSetting +
                        " dash -i");
    const pid_t shell = std::stoi(session.query("#{pane_pid}"));
    session.sendKeys({"sh -c \"trap '' TSTP; exec '" + program + "' build\"", "Enter"});
    pid_t running = -1;
    ASSERT_TRUE(session.waitUntil([&] { return (running = programStartedBy(shell)) > 0; }))
        << "kestrova did not start";
    ASSERT_TRUE(session.waitForText(" Photo Album Builder "));
    EXPECT_TRUE(ignores(running, SIGTSTP)) << "SIGTSTP was taken over";

    session.sendKeys({"C-z"});
    // Keys typed after it reach the dialog only if it was not stopped.
    session.sendKeys({"trip"});
    EXPECT_TRUE(session.waitForText("TRIP")) << ::testing::PrintToString(session.lines());
    EXPECT_NE(processState(running), 'T');
    EXPECT_EQ(session.modes(), "alternate 1, cursor 1, mouse 1, cursor keys 1, keypad 1");
}

}  // namespace
}  // namespace kestrova::testing
