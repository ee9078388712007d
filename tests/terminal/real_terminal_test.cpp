// The ncurses backend on a real terminal emulator: the probe program
// (terminal_probe.cpp) in tmux at 80x25, looked at through tmux's own view of
// the pane: its characters, colours and modes.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "support/scratch_dir.h"
#include "support/tmux_session.h"

namespace kestrova::testing {
namespace {

const std::string probe = KESTROVA_TERMINAL_PROBE;

// The environment is one string of words, so a case can hold several settings, or "-u TERM" to
// take one away. A caller that passes a path as the argument puts its own quotes round it.
std::string probeCommand(const std::string& environment, const std::string& argument = "")
{
    return programCommand(probe, environment, argument);
}

// One terminal entry with the look it should give. The tests take their expectations from these
// fields and not from the environment text, so a new row needs all of them set to match its TERM
// and LANG.
struct TerminalCase {
    const char* name;
    const char* environment;
    Colours colours;
    bool unicode;
    bool sgrMouse;  // the entry asks for SGR (1006) mouse reports, else X10
};

// Each row after the first changes one thing that matters: the mouse format, the colour depth, or
// the locale. When a single row fails, the difference from the first points to the cause.
const TerminalCase terminalCases[] = {
    {"xterm_256color", "TERM=xterm-256color LANG=C.UTF-8", Colours::cube, true, true},
    {"tmux_256color", "TERM=tmux-256color LANG=C.UTF-8", Colours::cube, true, false},
    {"xterm_8_colours", "TERM=xterm LANG=C.UTF-8", Colours::eight, true, true},
    {"xterm_256color_LANG_C", "TERM=xterm-256color LANG=C", Colours::cube, false, true},
};

void PrintTo(const TerminalCase& terminal, std::ostream* out)
{
    *out << terminal.environment;
}

// A key is shown within milliseconds; a missing one must not hold the whole
// table up for long.
constexpr double keySeconds = 3;

// What one cell should show under each locale: unicode where the locale is UTF-8, narrow
// elsewhere. The attribute serves both, with the foreground in the low four bits and the
// background in the high ones, so 0x1E is colour 14 on colour 1.
struct ExpectedCell {
    int row, column;
    char32_t unicode;
    PaneCell narrow;  // character, lineDrawing and inverse in a non-UTF-8 locale (xterm's line-drawing set)
    std::uint8_t attribute;
};

PaneCell plain(char32_t character)
{
    PaneCell cell;
    cell.character = character;
    return cell;
}

PaneCell lineDrawing(char32_t letter)
{
    PaneCell cell = plain(letter);
    cell.lineDrawing = true;
    return cell;
}

// In the narrow locale the full block and the half blocks are expected as a space in reverse
// video, which fills the whole cell with the foreground colour.
PaneCell inverseSpace()
{
    PaneCell cell = plain(U' ');
    cell.inverse = true;
    return cell;
}

// Mirrors knownFrame in terminal_probe.cpp cell by cell, so a change to a position, character or
// attribute there must be made here too. For example, the probe puts 0xDA with 0x30 at row 5,
// column 0, and this table expects ┌ in UTF-8 or the line-drawing letter l elsewhere, black on
// cyan.
std::vector<ExpectedCell> probeFrame()
{
    std::vector<ExpectedCell> cells = {
        {0, 0, U'K', plain(U'K'), 0x1F},
        {0, 22, U'e', plain(U'e'), 0x1F},
        {3, 8, U'B', plain(U'B'), 0x1E},  // the blink bit dropped
        // Frames, single and double.
        {5, 0, U'┌', lineDrawing(U'l'), 0x30},
        {5, 1, U'─', lineDrawing(U'q'), 0x30},
        {5, 3, U'┐', lineDrawing(U'k'), 0x30},
        {5, 5, U'╔', lineDrawing(U'l'), 0x30},
        {5, 6, U'═', lineDrawing(U'q'), 0x30},
        {5, 8, U'╗', lineDrawing(U'k'), 0x30},
        {6, 0, U'│', lineDrawing(U'x'), 0x30},
        {6, 1, U'a', plain(U'a'), 0x30},
        {6, 8, U'║', lineDrawing(U'x'), 0x30},
        {7, 0, U'└', lineDrawing(U'm'), 0x30},
        {7, 3, U'┘', lineDrawing(U'j'), 0x30},
        {7, 5, U'╚', lineDrawing(U'm'), 0x30},
        {7, 8, U'╝', lineDrawing(U'j'), 0x30},
        // A button and its shadow.
        {6, 10, U' ', plain(U' '), 0x70},
        {6, 11, U'O', plain(U'O'), 0x74},
        {6, 12, U'k', plain(U'k'), 0x70},
        {6, 14, U'▄', inverseSpace(), 0x30},
        {7, 11, U'▀', inverseSpace(), 0x30},
        {7, 14, U'▀', inverseSpace(), 0x30},
        // Glyphs of control codes, letters and blocks. xterm's line-drawing set
        // has no block or arrows, so ncurses gives its ASCII stand-ins there.
        {8, 0, U'☺', plain(U'o'), 0x07},
        {8, 1, U'◙', plain(U'#'), 0x07},
        {8, 2, U'←', plain(U'<'), 0x07},
        {8, 3, U'é', plain(U'e'), 0x07},
        {8, 4, U'░', lineDrawing(U'a'), 0x07},
        {8, 5, U'█', inverseSpace(), 0x07},
        {8, 6, U'π', lineDrawing(U'{'), 0x07},
        {24, 79, U'Z', plain(U'Z'), 0x4F},  // the last cell
    };
    // Row 2 holds the sixteen foregrounds on black, each under its own hexadecimal digit: colour
    // 10 is an A with attribute 0x0A.
    for (int colour = 0; colour < 16; ++colour) {
        const char32_t digit = U"0123456789ABCDEF"[colour];
        cells.push_back({2, colour, digit, plain(digit), static_cast<std::uint8_t>(colour)});
    }
    // Row 3 holds the eight backgrounds under a white digit. The shift binds tighter than the
    // bitwise or, so colour 4 gives 0x40 | 0x0F = 0x4F.
    for (int colour = 0; colour < 8; ++colour) {
        const char32_t digit = U'0' + static_cast<char32_t>(colour);
        cells.push_back({3, colour, digit, plain(digit), static_cast<std::uint8_t>(colour << 4 | 0x0F)});
    }
    return cells;
}

// Whether two captures look the same: a blank shows only its background.
bool looksTheSame(const std::vector<PaneRow>& one, const std::vector<PaneRow>& other)
{
    auto sameLook = [](const PaneCell& a, const PaneCell& b) {
        // An inverse space is filled with its foreground colour, so it does not count as blank and
        // its foreground is compared as well.
        const bool blank = a.character == U' ' && !a.inverse;
        return a.character == b.character && a.lineDrawing == b.lineDrawing && a.inverse == b.inverse &&
               a.background == b.background && (blank || (a.foreground == b.foreground && a.bold == b.bold));
    };
    if (one.size() != other.size())
        return false;
    for (std::size_t row = 0; row < one.size(); ++row) {
        // With both ends given, std::equal also returns false for rows of different lengths, so
        // neither row is read past its end.
        if (!std::equal(one[row].begin(), one[row].end(), other[row].begin(), other[row].end(), sameLook))
            return false;
    }
    return true;
}

// Every test starts a probe of its own in a new tmux session, so no events or modes carry over
// from one test to the next. A failed assertion in SetUp keeps the test body from running.
class RealTerminal : public ::testing::TestWithParam<TerminalCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmuxAvailable()) << "these tests need tmux";
        session_ = std::make_unique<TmuxSession>(probeCommand(GetParam().environment));
        ASSERT_TRUE(session_->waitForText("Kestrova terminal probe")) << "the probe did not draw its frame";
    }

    // Sends one key and waits for the probe to show what it read.
    std::string keyRead(const std::string& key)
    {
        // The probe numbers its events from 1, and this count must keep step with it. Waiting for
        // the new number, and not for the key's text, tells a fresh key from the one before when
        // both read the same: BSpace and C-h both show "last: key 8".
        ++events_;
        session_->sendKeys({key});
        const std::string counted = "events: " + std::to_string(events_);
        if (!session_->waitUntil([&] { return session_->line(10) == counted; }, keySeconds))
            return "nothing read";
        // The probe fills rows 10 and 11 together before it presents the frame, so row 11 is
        // looked at only once row 10 has the new count.
        return session_->line(11);
    }

    // Held by pointer because the session can only be started in SetUp, once the parameter is
    // known and tmux has been found.
    std::unique_ptr<TmuxSession> session_;
    int events_ = 0;
};

// All cells are compared against a single capture. The checks are EXPECTs, so one run lists every
// wrong cell, each with its row and column from the trace.
TEST_P(RealTerminal, DrawsTheFrameInVgaColoursAndPcGlyphs)
{
    const TerminalCase& terminal = GetParam();
    const std::vector<PaneRow> rows = session_->cells();
    for (const ExpectedCell& expected : probeFrame()) {
        SCOPED_TRACE(::testing::Message() << "row " << expected.row << ", column " << expected.column);
        const PaneCell shown = cellAt(rows, expected.row, expected.column);
        // The locale decides only the glyph; the colours below are expected to be the same in
        // both.
        const PaneCell glyph = terminal.unicode ? plain(expected.unicode) : expected.narrow;
        EXPECT_EQ(shown.character, glyph.character);
        EXPECT_EQ(shown.lineDrawing, glyph.lineDrawing);
        EXPECT_EQ(shown.inverse, glyph.inverse);
        const ShownColour colour = shownColour(expected.attribute, terminal.colours);
        // A blank shows only its background (tmux may keep no foreground for it).
        if (glyph.character != U' ' || glyph.inverse) {
            EXPECT_EQ(shown.foreground, colour.foreground);
            // Bold is part of the colour where there are only eight: white, 0x0F, is then colour 7
            // with bold, while the 256-colour cube has a number for it.
            EXPECT_EQ(shown.bold, colour.bold);
        }
        EXPECT_EQ(shown.background, colour.background);
        EXPECT_FALSE(shown.blink);
    }
    EXPECT_EQ(session_->line(12), "mouse: yes");
}

// A character reads as its own code and the other keys as negative numbers, so "Up" must show
// "last: key -72". M-x cannot stand in this table, because the probe takes Alt+X as the order to
// end.
TEST_P(RealTerminal, ReadsTheKeysTmuxSends)
{
    const std::pair<const char*, int> keys[] = {
        {"a", 'a'},           {"Z", 'Z'},           {"7", '7'},         {"!", '!'},          {"Space", 32},
        {"Enter", 13},        {"Tab", 9},           {"BTab", -15},      {"BSpace", 8},       {"C-h", 8},
        {"Escape", 27},       {"M-b", -48},         {"M-o", -24},       {"M-y", -21},        {"M-n", -49},
        {"M-c", -46},         {"Up", -72},          {"Down", -80},      {"Left", -75},       {"Right", -77},
        {"Home", -71},        {"End", -79},         {"IC", -82},        {"DC", -83},         {"C-Left", -115},
        {"C-Right", -116},    {"C-End", -117},
    };
    for (const auto& [key, code] : keys)
        EXPECT_EQ(keyRead(key), "last: key " + std::to_string(code)) << key;
}

// Both formats count from 1, so row 5, column 10 is sent as column 11, row 6. SGR writes these as
// decimal numbers. X10 sends one byte each, raised by 32: column 11 is 43, '+', and row 6 is 38,
// '&'. The button byte is a space (0 + 32) for the press and '#' (3 + 32) for the release.
TEST_P(RealTerminal, ReportsClicksAtOnce)
{
    EXPECT_EQ(session_->query("#{mouse_any_flag}"), "1");
    // The left button pressed and released at row 5, column 10, as the
    // terminal reports it in the format the entry asked for.
    session_->sendBytes(GetParam().sgrMouse ? "\033[<0;11;6M\033[<0;11;6m" : "\033[M +&\033[M#+&");
    EXPECT_TRUE(session_->waitForText("last: click 5,10")) << session_->line(11);
}

// The modes are read first while the probe runs, which shows that there is something to undo.
// Alt+X then makes the probe call stop() twice before it prints "stopped", so the second check
// also covers a repeated stop.
TEST_P(RealTerminal, StopGivesTheTerminalBack)
{
    EXPECT_EQ(session_->modes(), "alternate 1, cursor 0, mouse 1, cursor keys 1, keypad 1");
    session_->sendKeys({"M-x"});
    ASSERT_TRUE(session_->waitForText("stopped"));
    EXPECT_EQ(session_->modes(), untouchedModes);
    // The probe waits for this line after stopping. Sent any earlier, it would let the program end
    // before its modes were read.
    session_->sendKeys({"Enter"});
    EXPECT_TRUE(session_->waitForText("ended 0"));
}

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique,
// which is why the table writes xterm_256color without a hyphen.
INSTANTIATE_TEST_SUITE_P(Terminals, RealTerminal, ::testing::ValuesIn(terminalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The tests that add a setting wrap this in std::string first, since two C strings cannot be
// joined with +.
const char* const plainTerminal = "TERM=xterm-256color LANG=C.UTF-8";

TEST(RealTerminalSignals, InterruptSignalsGiveTheTerminalBack)
{
    ASSERT_TRUE(tmuxAvailable()) << "these tests need tmux";
    struct SignalCase {
        const char* what;
        int signal;
        const char* key;  // typed, rather than kill(2)
    };
    const SignalCase signalCases[] = {
        {"Ctrl+C", SIGINT, "C-c"},
        {"Ctrl+\\", SIGQUIT, "C-\\"},
        {"SIGTERM", SIGTERM, nullptr},
        {"SIGHUP", SIGHUP, nullptr},
    };
    for (const SignalCase& signalCase : signalCases) {
        SCOPED_TRACE(signalCase.what);
        // SIGQUIT dumps core by default: not into the test's folder.
        TmuxSession session("ulimit -c 0 && " + probeCommand(plainTerminal));
        ASSERT_TRUE(session.waitForText("Kestrova terminal probe"));
        // The frame shows the process number on row 13, as in "pid: 4711"; substr(5) drops the
        // five characters before the number.
        if (signalCase.key)
            session.sendKeys({signalCase.key});
        else
            ::kill(std::stoi(session.line(13).substr(5)), signalCase.signal);
        // A shell reports death by a signal as 128 plus its number: SIGINT, 2, gives "ended 130"
        // and SIGTERM, 15, gives "ended 143".
        EXPECT_TRUE(session.waitForText("ended " + std::to_string(128 + signalCase.signal)));
        EXPECT_EQ(session.modes(), untouchedModes);
    }
}

// Until the program first waits for input, the backend draws on its own,
// without the ncurses screen that reads keys.
TEST(RealTerminalBeforeInput, AFrameShowsWithoutAnyReadAndASignalGivesTheTerminalBack)
{
    ASSERT_TRUE(tmuxAvailable()) << "these tests need tmux";
    // In draw-only mode the probe presents one frame and then pauses for good, so readInput is
    // never called and whatever shows comes from present alone.
    TmuxSession session(probeCommand(std::string(plainTerminal) + " KESTROVA_PROBE_MODE=draw-only"));
    ASSERT_TRUE(session.waitForText("Kestrova terminal probe"));
    EXPECT_EQ(session.line(12), "mouse: yes");
    EXPECT_EQ(cellAt(session.cells(), 24, 79).character, U'Z');
    // The alternate screen is on and the cursor hidden, so there are modes for the signal handling
    // to restore.
    EXPECT_EQ(session.query("#{alternate_on} #{cursor_flag}"), "1 0");
    ::kill(std::stoi(session.line(13).substr(5)), SIGTERM);
    EXPECT_TRUE(session.waitForText("ended " + std::to_string(128 + SIGTERM)));
    EXPECT_EQ(session.modes(), untouchedModes);
}

TEST(RealTerminalBeforeInput, ASmallTerminalShowsTheNoticeInsteadOfTheFrame)
{
    ASSERT_TRUE(tmuxAvailable()) << "these tests need tmux";
    TmuxSession session(probeCommand(std::string(plainTerminal) + " KESTROVA_PROBE_MODE=draw-only"), 70, 20);
    EXPECT_TRUE(session.waitForText("Kestrova needs a terminal of at least 80x25; this one is 70x20."));
    // The text should never come, so this wait runs its full time; the short limit keeps the test
    // quick.
    EXPECT_FALSE(session.waitForText("Kestrova terminal probe", 0.2));
    EXPECT_EQ(session.query("#{alternate_on} #{cursor_flag}"), "1 0");
}

// In read-late mode the probe sleeps 300 ms after drawing, and the keys are sent as soon as the
// frame is seen. A count of 2 shows that neither was lost, and -72 as the last one shows that they
// kept their order, since "a" would read 97.
TEST(RealTerminalBeforeInput, KeysTypedBeforeTheFirstReadAreReadAfterwards)
{
    ASSERT_TRUE(tmuxAvailable()) << "these tests need tmux";
    TmuxSession session(probeCommand(std::string(plainTerminal) + " KESTROVA_PROBE_MODE=read-late"));
    ASSERT_TRUE(session.waitForText("Kestrova terminal probe"));
    session.sendKeys({"a", "Up"});
    EXPECT_TRUE(session.waitUntil([&] { return session.line(10) == "events: 2"; }));
    EXPECT_EQ(session.line(11), "last: key -72");
}

TEST(RealTerminalSize, ASmallTerminalShowsANoticeUntilItIsLargeEnough)
{
    ASSERT_TRUE(tmuxAvailable()) << "these tests need tmux";
    TmuxSession session(probeCommand(plainTerminal));
    ASSERT_TRUE(session.waitForText("Kestrova terminal probe"));
    // Taken before any event, so rows 10 and 11 are still empty. A key taken while the notice was
    // up would make the later comparison fail.
    const std::vector<PaneRow> before = session.cells();

    session.resize(70, 20);
    EXPECT_TRUE(session.waitForText("Kestrova needs a terminal of at least 80x25; this one is 70x20."));
    session.sendKeys({"a"});  // unseen screen: not taken
    // One column short with enough rows: the width alone must keep the notice up, and the size in
    // its text must follow the change.
    session.resize(79, 25);
    EXPECT_TRUE(session.waitForText("Kestrova needs a terminal of at least 80x25; this one is 79x25."));

    // The frame must come back on a terminal larger than it needs. The size then returns to 80x25
    // because looksTheSame also compares the number and length of the rows.
    session.resize(100, 30);
    ASSERT_TRUE(session.waitForText("Kestrova terminal probe"));
    session.resize(80, 25);
    ASSERT_TRUE(session.waitUntil([&] { return looksTheSame(session.cells(), before); }))
        << "the frame is not the same after resizing";
    session.sendKeys({"b"});
    EXPECT_TRUE(session.waitForText("last: key 98"));
    // A count of 1 after "b" shows that the "a" typed under the notice was dropped and not kept
    // for later.
    EXPECT_EQ(session.line(10), "events: 1");
}

// Only the capitals NO turn the mouse off; "no" leaves it on. Both the probe's own answer and
// tmux's flag are checked, so the backend cannot claim one thing and ask the terminal for another.
TEST(RealTerminalMouse, VmouseExactlyNoTurnsMouseReportsOff)
{
    ASSERT_TRUE(tmuxAvailable()) << "these tests need tmux";
    const std::pair<const char*, const char*> settings[] = {
        {"VMOUSE=NO", "0"},
        {"VMOUSE=no", "1"},
    };
    for (const auto& [setting, reporting] : settings) {
        SCOPED_TRACE(setting);
        TmuxSession session(probeCommand(std::string(plainTerminal) + " " + setting));
        ASSERT_TRUE(session.waitForText("Kestrova terminal probe"));
        EXPECT_EQ(session.line(12), std::string(reporting) == "1" ? "mouse: yes" : "mouse: no");
        EXPECT_EQ(session.query("#{mouse_any_flag}"), reporting);
    }
}

// The screen must stay blank, so there is no text to wait for; the probe creates the note file
// instead. It then waits for a line, which leaves time to check the screen, the cursor and the
// modes before Enter lets it end with its status.
TEST(RealTerminalRefusal, AnUnusableTerminalIsLeftExactlyAsItWas)
{
    ASSERT_TRUE(tmuxAvailable()) << "these tests need tmux";
    struct RefusalCase {
        const char* environment;
        const char* status;
    };
    const RefusalCase refusalCases[] = {
        {"TERM=dumb LANG=C.UTF-8", "3"},               // no colours
        {"TERM=kestrova-unknown LANG=C.UTF-8", "2"},   // no such terminal type
        {"-u TERM LANG=C.UTF-8", "2"},
    };
    for (const RefusalCase& refusal : refusalCases) {
        SCOPED_TRACE(refusal.environment);
        // A new folder for each case, so that a note left by the case before cannot end the wait
        // early.
        ScratchDir folder;
        const std::string note = folder.file("refused");
        TmuxSession session(probeCommand(refusal.environment, "'" + note + "'"));
        ASSERT_TRUE(session.waitUntil([&] { return fileExists(note); }));
        for (const std::string& line : session.lines())
            EXPECT_EQ(line.find_first_not_of(' '), std::string::npos) << line;
        EXPECT_EQ(session.query("#{cursor_x},#{cursor_y}"), "0,0");
        EXPECT_EQ(session.modes(), untouchedModes);
        session.sendKeys({"Enter"});
        EXPECT_TRUE(session.waitForText(std::string("ended ") + refusal.status));
    }
}

// Runs the probe directly, without tmux, in a new session that has no terminal to fall back on.
// Standard input is /dev/null, so the probe's wait for a line meets the end of input at once and
// needs no Enter.
TEST(RealTerminalRefusal, NoControllingTerminalMeansNoTerminalAndNoOutput)
{
    ScratchDir folder;
    const std::string output = folder.file("output");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The actions run in the order they were added, so standard output is already the file when
    // standard error is made a copy of it. The empty file at the end therefore speaks for both.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);  // a session without a terminal
    std::string term = "TERM=xterm-256color";
    // TERM is the whole environment: a VMOUSE or KESTROVA_PROBE_MODE set for the test run does not
    // reach the probe.
    char* environment[] = {term.data(), nullptr};
    char* argv[] = {const_cast<char*>(probe.c_str()), nullptr};
    pid_t pid = -1;
    ASSERT_EQ(::posix_spawn(&pid, probe.c_str(), &actions, &attributes, argv, environment), 0);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);

    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // With WNOHANG, waitpid returns 0 while the child still runs, so the loop can watch the
    // deadline between looks.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        // A probe that hangs is killed and reaped before the test fails, so it does not outlive
        // the test.
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            FAIL() << "the probe did not end";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The exit status has a meaning only if the child ended by itself and not by a signal, so this
    // is asserted first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_TRUE(readFile(output).empty());
}

}  // namespace
}  // namespace kestrova::testing
