// What the backend sends for a frame: everything the first time, then only
// the cells that changed; before the ncurses screen opens, and after.
#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <unistd.h>

#include "platform/ncurses/curses_screen.h"
#include "platform/ncurses/frame_painter.h"
#include "platform/ncurses/terminfo_entry.h"
#include "support/scratch_dir.h"

namespace kestrova::platform::ncurses {
namespace {

// What is sent, without the escape sequences (CSI, and character set choices).
std::string charactersIn(const std::string& sent)
{
    // Only escape sequences are dropped: control characters such as \r and \b stay in the result.
    // For example, "\033(B\033[mX" comes out as "X".
    std::string characters;
    for (std::size_t at = 0; at < sent.size(); ++at) {
        if (sent[at] == '\033' && at + 1 < sent.size() && sent[at + 1] == '[') {
            // The search starts after "\033[", so it skips the parameters and stops on the
            // sequence's final letter; the loop's own ++at then steps past that letter.
            at = sent.find_first_of("@ABCDEFGHIJKLMPSTXZ`abcdfghlmnqrstu", at + 2);
            // A sequence cut off before its final letter ends the scan. Going on would wrap at
            // from npos to 0 and start over.
            if (at == std::string::npos)
                break;
        } else if (sent[at] == '\033') {
            // Any other escape counts as three bytes, as in "\033(B": two are skipped here and one
            // by the loop.
            at += 2;
        } else {
            characters += sent[at];
        }
    }
    return characters;
}

// Records in a scratch file what a painter writes, so that tests can compare exact bytes. A test
// shows a frame, calls newlySent() to take or discard the output so far, changes cells and shows
// again. Painters hold on to the fixture's pacer, so each must be gone before TearDown; the tests
// keep them in local variables.
class FramePainterOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The output is a file, so the size comes from the environment.
        ::setenv("LINES", "25", 1);
        ::setenv("COLUMNS", "80", 1);
        input_ = ::open("/dev/null", O_RDONLY);
        output_ = ::open(sent_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        screen_ = CursesScreen::open("xterm-256color", input_, output_);
        // A fatal failure here makes GoogleTest skip the test body, but TearDown still runs, with
        // pacer_ empty.
        ASSERT_TRUE(screen_);
        // With no interval the pacer passes bytes on at once, so newlySent() can read the file
        // straight after show() without waiting for a timer.
        pacer_.emplace(output_, std::chrono::milliseconds(0));
        // Cells are stored row by row, so row r, column c is at r * 80 + c. Every test starts from
        // these blue blanks unless it assigns its own.
        frame_.cells.assign(25 * 80, ScreenCell{' ', 0x17});
    }
    void TearDown() override
    {
        // Both were given output_, so they go before the descriptor is closed.
        pacer_.reset();
        screen_.reset();
        ::close(input_);
        ::close(output_);
        ::unsetenv("LINES");
        ::unsetenv("COLUMNS");
    }

    // A painter on the fixture's 80x25 terminal, through ncurses' screen or on its own.
    std::unique_ptr<FramePainter> painter(ColourDepth depth, bool curses = true, bool unicode = true)
    {
        auto made = std::make_unique<FramePainter>(depth, unicode, *pacer_, 25, 80);
        if (curses)
            made->adoptCurses();
        return made;
    }

    // The bytes sent since the last call.
    std::string newlySent()
    {
        // The file is read twice, once for the pointer and once for the length. The first buffer
        // lives until the end of this statement, long enough to be copied, and the lengths agree
        // because nothing is written in between.
        const std::string all(reinterpret_cast<const char*>(kestrova::testing::readFile(sent_).data()),
                              kestrova::testing::readFile(sent_).size());
        // seen_ starts at 0, so the first call also returns whatever opening the screen wrote.
        // When nothing is new, seen_ equals the size and substr gives an empty string.
        const std::string fresh = all.substr(seen_);
        seen_ = all.size();
        return fresh;
    }

    // Must stay declared before sent_, whose initialiser calls it.
    kestrova::testing::ScratchDir folder_;
    std::string sent_ = folder_.file("sent");
    int input_ = -1;
    int output_ = -1;
    std::unique_ptr<CursesScreen> screen_;
    std::optional<FramePacer> pacer_;
    ScreenFrame frame_;
    std::size_t seen_ = 0;
};

TEST_F(FramePainterOutput, OnlyChangedCellsAreSent)
{
    auto painter = this->painter(ColourDepth::cube);
    frame_.cells[0] = {'K', 0x1F};
    painter->show(frame_);
    EXPECT_NE(newlySent().find('K'), std::string::npos);

    // An unchanged frame must send no bytes at all, not even a cursor move or a colour.
    painter->show(frame_);
    EXPECT_EQ(newlySent(), "");

    frame_.cells[10 * 80 + 40] = {'X', 0x17};
    painter->show(frame_);
    // A cursor move, colours and the one character.
    EXPECT_EQ(charactersIn(newlySent()), "X");
}

TEST_F(FramePainterOutput, ARepaintSendsTheWholeFrameAgain)
{
    auto painter = this->painter(ColourDepth::cube);
    frame_.cells[24 * 80 + 79] = {'Z', 0x4F};
    painter->show(frame_);
    // Discards the first painting, so that the clear and the Z found below can only come from
    // repaint().
    newlySent();
    // No frame is passed: the painter has to repeat the last one shown, down to its last cell, 24
    // * 80 + 79 = 1999.
    painter->repaint();
    const std::string repainted = newlySent();
    EXPECT_NE(repainted.find("\033[H\033[2J"), std::string::npos) << "no clear";
    EXPECT_NE(repainted.find('Z'), std::string::npos);
}

// On a larger terminal the frame stands in the middle, and clicks are taken
// back to its cells.
TEST_F(FramePainterOutput, ALargerTerminalShowsTheFrameCentred)
{
    auto painter = this->painter(ColourDepth::cube, false);
    painter->setTerminalSize(40, 120);
    frame_.cells[0] = {'K', 0x1F};
    painter->show(frame_);
    // The margins are (40 - 25) / 2 = 7 rows and (120 - 80) / 2 = 20 columns. Cursor addresses
    // count from 1, hence 8;21.
    EXPECT_NE(newlySent().find("\033[8;21HK"), std::string::npos) << "the top-left cell at row 7, column 20";
    struct Place {
        int row, column;
        bool onFrame;
        int frameRow, frameColumn;
    };
    // The frame covers rows 7 to 31 and columns 20 to 99. The first two places are its opposite
    // corners, the other four lie one step outside each edge.
    for (const Place& p : {Place{7, 20, true, 0, 0}, Place{31, 99, true, 24, 79}, Place{6, 20, false, 0, 0},
                           Place{7, 19, false, 0, 0}, Place{32, 50, false, 0, 0}, Place{20, 100, false, 0, 0}}) {
        // toFrame() changes its arguments in place, so it gets copies and the original place stays
        // available for the messages.
        int row = p.row, column = p.column;
        EXPECT_EQ(painter->toFrame(row, column), p.onFrame) << p.row << "," << p.column;
        // For places off the frame the expected cell is only filler and is not compared.
        if (p.onFrame) {
            EXPECT_EQ(row, p.frameRow);
            EXPECT_EQ(column, p.frameColumn);
        }
    }
}

// A smaller terminal shows the frame as far as it goes while what is cut off
// is blank; the notice comes only when something would be lost.
TEST_F(FramePainterOutput, ASmallerTerminalShowsTheFrameWhileNothingFallsOutside)
{
    auto painter = this->painter(ColourDepth::cube, false);
    painter->setTerminalSize(24, 80);
    // Black blanks replace the fixture's blue ones because a blue blank counts as something lost:
    // the next test gets its notice from a frame of nothing else.
    frame_.cells.assign(25 * 80, ScreenCell{' ', 0x07});
    frame_.cells[23 * 80 + 10] = {'W', 0x1F};  // a window's last row, still on the terminal
    painter->show(frame_);
    EXPECT_FALSE(painter->showsNotice());
    EXPECT_NE(newlySent().find('W'), std::string::npos);
    int row = 24, column = 10;
    EXPECT_FALSE(painter->toFrame(row, column)) << "the last row is not on the terminal";

    // Row 24 is the one row that a 24-row terminal cuts off, so this single cell is enough to
    // bring the notice.
    frame_.cells[24 * 80 + 10] = {'X', 0x1F};
    painter->show(frame_);
    EXPECT_TRUE(painter->showsNotice());
    frame_.cells[24 * 80 + 10] = {' ', 0x07};
    painter->show(frame_);
    EXPECT_FALSE(painter->showsNotice()) << "the frame comes back once it fits again";
}

// The notice says what to do, wrapped to the terminal down to 20x5.
TEST_F(FramePainterOutput, TheNoticeFitsATinyTerminal)
{
    // The smallest size supported, one in between, and one that is a single row and column short
    // of 80x25.
    for (const auto& [rows, columns] : {std::pair{5, 20}, std::pair{20, 60}, std::pair{24, 79}}) {
        auto painter = this->painter(ColourDepth::cube, false);
        painter->setTerminalSize(rows, columns);
        painter->show(frame_);
        ASSERT_TRUE(painter->showsNotice());
        const std::string characters = charactersIn(newlySent());
        // Each phrase must arrive unbroken by the wrapping. The longest has 14 characters, so it
        // fits on a 20-column line.
        for (const char* words : {"Kestrova needs", "80x25", "Enlarge it", "Esc to leave."})
            EXPECT_NE(characters.find(words), std::string::npos) << rows << "x" << columns << ": " << characters;
        // Destroying the painter sends its closing bytes; they are discarded here so that the next
        // size starts with none of them.
        painter.reset();
        newlySent();
    }
}

TEST_F(FramePainterOutput, LeavingSetsTheAttributesBackOnce)
{
    {
        auto painter = this->painter(ColourDepth::cube);
        painter->show(frame_);
        newlySent();
    }
    // The painter's destructor ran at the end of the block above, while the pacer was still there
    // to pass on its bytes.
    EXPECT_EQ(newlySent(), "\033(B\033[m");
}

TEST_F(FramePainterOutput, DroppingBoldStartsFromNormalAttributes)
{
    auto painter = this->painter(ColourDepth::eight);
    painter->show(frame_);
    frame_.cells[0] = {'B', 0x1F};
    painter->show(frame_);
    newlySent();
    frame_.cells[0] = {'n', 0x17};
    painter->show(frame_);
    // Bright white on eight colours is shown in bold. Going back to normal attributes to lose the
    // bold loses the colours too, so both are sent again although the background is still blue.
    // The \r returns from column 1 to column 0.
    EXPECT_EQ(newlySent(), "\033(B\033[m\033[37;44m\rn");
}

struct PlacedCell {
    int row;
    int column;
    ScreenCell cell;
};

// A change to a frame of blue blanks (colour cube 145 on 19, nothing
// else on the screen), and exactly what an xterm then receives.
struct FrameChange {
    // Becomes part of the test's name, so it must be unique and hold only letters and digits.
    const char* name;
    ColourDepth depth;
    std::vector<PlacedCell> cells;
    CursorState cursor;
    // Placed cells count from 0, the sequences from 1: row 10, column 40 is addressed as
    // "\033[11;41H".
    const char* sent;
    bool unicode = true;
};

// The fixture derives from plain Test, so the parameter comes in through the separate interface
// class.
class FrameChangeBytes : public FramePainterOutput, public ::testing::WithParamInterface<FrameChange> {};

TEST_P(FrameChangeBytes, SendOnlyWhatTheTerminalLacks)
{
    const FrameChange& change = GetParam();
    auto painter = this->painter(change.depth, true, change.unicode);
    painter->show(frame_);
    newlySent();
    for (const PlacedCell& placed : change.cells)
        frame_.cells[static_cast<std::size_t>(placed.row * 80 + placed.column)] = placed.cell;
    // Set even when no cell changes, since moving the cursor alone must also produce output.
    frame_.cursor = change.cursor;
    painter->show(frame_);
    EXPECT_EQ(newlySent(), change.sent);
    painter->show(frame_);
    EXPECT_EQ(newlySent(), "") << "sent again";
}

constexpr CursorState hidden{};

INSTANTIATE_TEST_SUITE_P(
    Xterm, FrameChangeBytes,
    ::testing::Values(
        FrameChange{"OneCellInTheCurrentColours", ColourDepth::cube, {{10, 40, {'X', 0x17}}}, hidden,
                    "\033[11;41HX"},
        FrameChange{"AShortGapIsRewritten", ColourDepth::cube, {{3, 10, {'A', 0x17}}, {3, 13, {'B', 0x17}}},
                    hidden, "\033[4;11HA  B"},
        FrameChange{"ALongGapIsSkippedOnTheRow", ColourDepth::cube, {{10, 40, {'X', 0x17}}, {10, 60, {'Y', 0x17}}},
                    hidden, "\033[11;41HX\033[61GY"},
        FrameChange{"BothColoursInOneSequence", ColourDepth::cube, {{0, 0, {'K', 0x4F}}}, hidden,
                    "\033[38;5;231;48;5;124m\033[1;1HK"},
        FrameChange{"OnlyTheForegroundThatChanged", ColourDepth::cube, {{5, 5, {'F', 0x1F}}}, hidden,
                    "\033[38;5;231m\033[6;6HF"},
        FrameChange{"TheCurrentColoursGoFirst", ColourDepth::cube, {{1, 0, {'a', 0x4F}}, {2, 0, {'b', 0x17}}},
                    hidden, "\033[3;1Hb\033[38;5;231;48;5;124m\033[2;1Ha"},
        FrameChange{"GlyphsInUtf8", ColourDepth::cube, {{0, 1, {0xC9, 0x17}}}, hidden, "\033[1;2H\xE2\x95\x94"},
        FrameChange{"TheCursorBackOverTheCellJustWritten", ColourDepth::cube, {{10, 40, {'X', 0x17}}},
                    {10, 40, true}, "\033[11;41HX\b\033[?12l\033[?25h"},
        FrameChange{"TheCursorAloneMoves", ColourDepth::cube, {}, {9, 3, true}, "\033[10;4H\033[?12l\033[?25h"},
        FrameChange{"BrightInBoldOnEightColours", ColourDepth::eight, {{0, 0, {'B', 0x1F}}, {0, 5, {'n', 0x17}}},
                    hidden, "\033[1;6Hn\033[1m\rB"},
        FrameChange{"APictureCellInItsOwnColoursAndSymbol", ColourDepth::cube,
                    {{0, 0, {0xDC, 0x17, true, 208, 22, 0, u'\u2597'}}}, hidden,
                    "\033[38;5;208;48;5;22m\033[1;1H\xE2\x96\x97"},
        FrameChange{"APictureCellOnSixteenColours", ColourDepth::sixteen,
                    {{0, 0, {0xDC, 0x17, true, 12, 9, 0, u'\u2597'}}}, hidden, "\033[94;101m\033[1;1H\xE2\x96\x97"},
        // The screen's blank is what a clear leaves: the terminal's own
        // colours, not the VGA black of its attribute.
        FrameChange{"TheScreensBlankInTheTerminalsOwnColours", ColourDepth::cube, {{0, 0, {' ', 0x07}}}, hidden,
                    "\033(B\033[m\033[1;1H "},
        FrameChange{"APictureCellWithoutUnicodeShowsItsCharacter", ColourDepth::cube,
                    {{0, 0, {'#', 0x17, true, 208, 22, 0, 0}}}, hidden, "\033[38;5;208;48;5;22m\033[1;1H#", false}),
    [](const ::testing::TestParamInfo<FrameChange>& info) { return std::string(info.param.name); });

// Before the ncurses screen opens the painter clears the screen itself, as
// ncurses would: in the terminal's own colours, and with spaces where the
// terminal's clear would not fill in the current colours (no bce).
struct OwnClearCase {
    const char* type;
    bool fillsWithSpaces;
};

class OwnClear : public ::testing::TestWithParam<OwnClearCase> {};

TEST_P(OwnClear, ClearsInTheBlankColours)
{
    kestrova::testing::ScratchDir folder;
    const std::string sentPath = folder.file("sent");
    const int output = ::open(sentPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string clearSequence;
    std::string normalSequence;
    {
        const std::unique_ptr<TerminfoEntry> entry = TerminfoEntry::load(GetParam().type, output);
        ASSERT_TRUE(entry);
        clearSequence = terminfoString("clear");
        normalSequence = terminfoString("sgr0");
        FramePacer pacer(output, std::chrono::milliseconds(0));
        FramePainter painter(ColourDepth::cube, true, pacer, 25, 80);
        ScreenFrame frame;
        frame.cells.assign(25 * 80, ScreenCell{' ', 0x07});
        frame.cells[0] = {'K', 0x07};
        painter.show(frame);
    }
    ::close(output);
    const kestrova::testing::Bytes bytes = kestrova::testing::readFile(sentPath);
    const std::string sent(bytes.begin(), bytes.end());
    // Normal attributes, then the clear, then the one cell that is not blank.
    const std::size_t clear = sent.find(clearSequence);
    ASSERT_NE(clear, std::string::npos) << sent;
    EXPECT_EQ(sent.rfind(normalSequence, clear) + normalSequence.size(), clear) << sent;
    EXPECT_EQ(sent.substr(0, clear).find("\033[38;5"), std::string::npos) << sent;
    const std::string characters = charactersIn(sent);
    EXPECT_EQ(std::count(characters.begin(), characters.end(), ' '), GetParam().fillsWithSpaces ? 25 * 80 - 1 : 0)
        << sent;
    EXPECT_NE(sent.find('K'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(TerminalTypes, OwnClear,
                         ::testing::Values(OwnClearCase{"xterm-256color", false}, OwnClearCase{"tmux-256color", true}),
                         [](const ::testing::TestParamInfo<OwnClearCase>& info) {
                             return std::string(info.param.fillsWithSpaces ? "NoBce" : "Bce");
                         });

}  // namespace
}  // namespace kestrova::platform::ncurses
