/*
 * Checks the kit's character screen, its cursor and the windows stacked on it. The tests drive
 * free functions over one shared state: the active window decides where text lands and whose
 * colours are current, so each test closes the windows it opens. Results are read in two places:
 * kit::screen() shows a write straight away, while the test terminal's frames show only what has
 * been presented. Places are given as row, column, rows and columns, and positions inside a window
 * count from its corner, frame included. The expected numbers assume a screen of 25 rows by 80
 * columns unless a mode is set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/colours.h"
#include "kit/message_window.h"
#include "kit/screen.h"
#include "kit/windows.h"
#include "kit_fixture.h"

namespace kestrova::testing {
namespace {

using platform::attributeAt;
using platform::cellText;

TEST_F(KitTest, ModeSetClearsTheScreenAndShowsTheCursorHome)
{
    // Dirties a cell and moves the cursor off home first, so that a mode set which left either
    // alone would fail below.
    kit::writeText(3, 3, "dirt", 0x1F);
    kit::moveCursor(4, 4);
    kit::setTextMode(25);
    EXPECT_EQ(kit::screen().at(3, 3), (platform::ScreenCell{' ', 0x07}));
    EXPECT_EQ(kit::cursor(), (kit::TextCursor{0, 0, true, kit::CursorShape::normal}));
    EXPECT_EQ(kit::screen().rows(), 25);
    EXPECT_EQ(kit::screen().columns(), 80);
}

// A line count asked for and the one that results: 43 and 50 are taken as they are, 51 is brought
// down to 50 and 0 up to 1.
struct LineCountCase {
    int asked;
    int drawn;
};

class LineCount : public KitTest, public ::testing::WithParamInterface<LineCountCase> {};

TEST_P(LineCount, SetsTheRowsDrawnOnWithinTheTextModesRange)
{
    kit::setTextMode(GetParam().asked);
    EXPECT_EQ(kit::screen().rows(), GetParam().drawn);
    // The base window has to follow the new height, or writing and clearing in it would still go
    // by the old number of rows.
    EXPECT_EQ(kit::windowPlace(kit::baseWindow), (kit::WindowPlace{0, 0, GetParam().drawn, 80}));
}

INSTANTIATE_TEST_SUITE_P(Asked, LineCount,
                         ::testing::Values(LineCountCase{43, 43}, LineCountCase{50, 50}, LineCountCase{51, 50},
                                           LineCountCase{0, 1}),
                         [](const auto& info) { return "asked" + std::to_string(info.param.asked); });

// A move made while the cursor is hidden must not be lost: the first frame shows no cursor, and
// the next has it at 5, 7 without a second move.
TEST_F(KitTest, HiddenCursorMovesAreRecordedAndShownLater)
{
    kit::hideCursor();
    kit::moveCursor(5, 7);
    kit::presentScreen();
    EXPECT_FALSE(terminal.lastFrame().cursor.visible);
    kit::showCursor();
    kit::presentScreen();
    EXPECT_TRUE(terminal.lastFrame().cursor.visible);
    EXPECT_EQ(terminal.lastFrame().cursor.row, 5);
    EXPECT_EQ(terminal.lastFrame().cursor.column, 7);
}

// Saves nest, and the last one saved comes back first. Each save holds position, visibility and
// shape together, so the second restore also hides the cursor and undoes the block shape. The move
// to 3, 3 is never saved and is simply dropped.
TEST_F(KitTest, CursorSaveAndRestoreStack)
{
    kit::moveCursor(1, 2);
    kit::saveCursor();
    kit::showCursor();
    kit::setCursorShape(kit::CursorShape::block);
    kit::moveCursor(9, 9);
    kit::saveCursor();
    kit::moveCursor(3, 3);
    kit::restoreCursor();
    EXPECT_EQ(kit::cursor(), (kit::TextCursor{9, 9, true, kit::CursorShape::block}));
    kit::restoreCursor();
    EXPECT_EQ(kit::cursor(), (kit::TextCursor{1, 2, false, kit::CursorShape::normal}));
}

TEST_F(KitTest, WindowSavesWhatIsUnderItAndPutsItBack)
{
    kit::writeText(10, 10, "under the window", 0x07);
    const platform::ScreenFrame before = kit::screen().frame();
    // The first colour fills the inside and the fourth draws the frame, as the cells at 10, 10 and
    // 8, 8 show below.
    const kit::ColourSet colours{0x30, 0x3F, 0x07, 0x31};
    // Rows 8 to 12 and columns 8 to 27, which covers the whole text: it starts at row 10, column
    // 10 and is 16 characters long.
    const kit::WindowHandle window = kit::openWindow({8, 8, 5, 20}, colours, kit::FrameStyle::single);
    EXPECT_NE(window, kit::baseWindow);
    EXPECT_EQ(kit::activeWindow(), window);
    EXPECT_EQ(kit::currentWindowColours(), colours);
    EXPECT_EQ(kit::screen().at(8, 8), (platform::ScreenCell{0xDA, 0x31}));
    EXPECT_EQ(kit::screen().at(10, 10), (platform::ScreenCell{' ', 0x30}));
    kit::closeWindow(window);
    EXPECT_EQ(kit::screen().frame().cells, before.cells);
    EXPECT_EQ(kit::activeWindow(), kit::baseWindow);
}

TEST_F(KitTest, EveryWindowKeepsItsOwnColours)
{
    const kit::WindowHandle first = kit::openWindow({2, 2, 5, 10}, {0x17, 0x1F, 0x70, 0x17}, kit::FrameStyle::twin);
    const kit::WindowHandle second = kit::openWindow({12, 2, 5, 10}, {0x30, 0x30, 0x07, 0x30}, kit::FrameStyle::twin);
    // Changes the second window only, as it was opened last and is active. The first must still
    // report the colours it was opened with, and the base window its starting ones.
    kit::setCurrentWindowColours({0x4F, 0x4F, 0x4F, 0x4F});
    ASSERT_TRUE(kit::activateWindow(first));
    EXPECT_EQ(kit::currentWindowColours(), (kit::ColourSet{0x17, 0x1F, 0x70, 0x17}));
    ASSERT_TRUE(kit::activateWindow(second));
    EXPECT_EQ(kit::currentWindowColours(), (kit::ColourSet{0x4F, 0x4F, 0x4F, 0x4F}));
    ASSERT_TRUE(kit::activateWindow(kit::baseWindow));
    EXPECT_EQ(kit::currentWindowColours(), kit::startWindowColours);
    kit::closeWindow(second);
    kit::closeWindow(first);
    // The handle of a closed window is refused with false, so a caller holding an old handle can
    // find out.
    EXPECT_FALSE(kit::activateWindow(second));
}

TEST_F(KitTest, ClosingTheActiveWindowReturnsToTheOneActiveBefore)
{
    const kit::WindowHandle first = kit::openWindow({2, 2, 5, 10}, kit::startWindowColours, kit::FrameStyle::single);
    const kit::WindowHandle second = kit::openWindow({3, 3, 5, 10}, kit::startWindowColours, kit::FrameStyle::single);
    kit::closeWindow(second);
    EXPECT_EQ(kit::activeWindow(), first);
    // Closing the base window has no effect. Had it gone, the close of the first window would have
    // nothing to return to.
    kit::closeWindow(kit::baseWindow);
    kit::closeWindow(first);
    EXPECT_EQ(kit::activeWindow(), kit::baseWindow);
}

// The window's inside is row 3, columns 3 to 8, so six characters fit: a, the line feed, the
// escape, the bracket, 2 and J. The b would fall on column 9, the frame, and is cut with the rest.
// Line feed and escape take a cell each and neither move the position nor clear anything.
TEST_F(KitTest, WritingIsCutAtTheFrameAndControlCharactersAreOnlyCells)
{
    const kit::WindowHandle window = kit::openWindow({2, 2, 3, 8}, kit::startWindowColours, kit::FrameStyle::single);
    kit::writeText(1, 1, "a\n\x1b[2Jbcdefgh", 0x0F);
    EXPECT_EQ(kit::screen().at(3, 3).character, 'a');
    EXPECT_EQ(kit::screen().at(3, 4).character, '\n');
    EXPECT_EQ(kit::screen().at(3, 5).character, 0x1B);
    EXPECT_EQ(kit::screen().at(3, 9).character, 0xB3);  // the frame stays
    // Row 0 of a framed window is the frame itself, so nothing of this text may appear.
    kit::writeText(0, 1, "x", 0x0F);
    EXPECT_EQ(kit::screen().at(2, 3).character, 0xC4);
    kit::closeWindow(window);
}

struct CutWritingCase {
    int column;             // where the text starts, in the window
    const char* text;
    const char* rowShown;   // the window's middle row afterwards, frame included
};

class CutWriting : public KitTest, public ::testing::WithParamInterface<CutWritingCase> {};

// A framed window six columns wide against the screen's right edge: text
// and cells starting before its inside, or running past it, keep only
// what falls inside, each character in its own column.
TEST_P(CutWriting, KeepsExactlyTheCellsInsideTheFrame)
{
    // Columns 74 to 79 with the frame on both ends leave four cells inside, 75 to 78, which are
    // the window's columns 1 to 4. Text \"abcd\" at column -2 puts a and b left of the window and
    // c on the frame, so only d shows, in column 1.
    const kit::WindowHandle window = kit::openWindow({5, 74, 3, 6}, kit::startWindowColours, kit::FrameStyle::single);
    ASSERT_EQ(kit::windowPlace(window), (kit::WindowPlace{5, 74, 3, 6}));
    kit::writeText(1, GetParam().column, GetParam().text, 0x0F);
    std::string shown;
    for (int column = 74; column < 80; ++column)
        shown += static_cast<char>(kit::screen().at(6, column).character);
    EXPECT_EQ(shown, std::string("\xB3") + GetParam().rowShown + "\xB3");

    const std::string text = GetParam().text;
    std::vector<platform::ScreenCell> cells;
    for (const char character : text)
        cells.push_back({static_cast<std::uint8_t>(character), 0x4E});
    // Wipes what writeText left, so that the second comparison can pass only through writeCells.
    // The frame is expected to stand after the clearing too.
    kit::clearWindow();
    kit::writeCells(1, GetParam().column, cells);
    shown.clear();
    for (int column = 74; column < 80; ++column)
        shown += static_cast<char>(kit::screen().at(6, column).character);
    EXPECT_EQ(shown, std::string("\xB3") + GetParam().rowShown + "\xB3");
    kit::closeWindow(window);
}

INSTANTIATE_TEST_SUITE_P(KitTest, CutWriting,
                         ::testing::Values(CutWritingCase{1, "ab", "ab  "}, CutWritingCase{0, "abcdef", "bcde"},
                                           CutWritingCase{-2, "abcd", "d   "}, CutWritingCase{3, "abcdef", "  ab"},
                                           CutWritingCase{4, "abc", "   a"}, CutWritingCase{5, "abc", "    "},
                                           CutWritingCase{-9, "abc", "    "}));

// Windows at the screen's corners save and put back exactly their cells,
// over a screen where every cell differs.
TEST_F(KitTest, WindowsAtTheCornersPutBackEveryCell)
{
    // Letters step by one along a row and the attribute is the row number, so a cell put back one
    // column or one row off would differ from the one expected.
    for (int row = 0; row < kit::screen().rows(); ++row) {
        std::string line;
        for (int column = 0; column < kit::screen().columns(); ++column)
            line += static_cast<char>('A' + (row * 7 + column) % 26);
        kit::writeText(row, 0, line, static_cast<std::uint8_t>(row));
    }
    const platform::ScreenFrame before = kit::screen().frame();
    const kit::WindowHandle topLeft = kit::openWindow({0, 0, 4, 9}, kit::startWindowColours, kit::FrameStyle::twin);
    // Asked for beyond the screen, the window keeps its size and is moved in until it fits: row 25
    // - 4 = 21, column 80 - 9 = 71. Its last corner is then the screen's last cell, 24, 79.
    const kit::WindowHandle bottomRight = kit::openWindow({30, 90, 4, 9}, kit::startWindowColours, kit::FrameStyle::single);
    EXPECT_EQ(kit::windowPlace(bottomRight), (kit::WindowPlace{21, 71, 4, 9}));
    EXPECT_EQ(kit::screen().at(24, 79).character, 0xD9);
    EXPECT_EQ(kit::screen().at(23, 78), (platform::ScreenCell{' ', kit::startWindowColours.text}));
    // Lies over both corner windows, so it is closed first. The two beneath do not overlap, and
    // can go in the order they were opened.
    const kit::WindowHandle whole = kit::openWindow({0, 0, 25, 80}, kit::startWindowColours, kit::FrameStyle::none);
    kit::closeWindow(whole);
    kit::closeWindow(topLeft);
    kit::closeWindow(bottomRight);
    EXPECT_EQ(kit::screen().frame().cells, before.cells);
}

TEST_F(KitTest, BaseWindowClearAndPlaceCursor)
{
    kit::writeText(0, 0, "text", 0x1F);
    kit::clearWindow();
    kit::placeCursor(2, 3);
    EXPECT_EQ(kit::screen().at(0, 0), (platform::ScreenCell{' ', 0x07}));
    EXPECT_EQ(kit::cursor().row, 2);
    EXPECT_EQ(kit::cursor().column, 3);
}

TEST_F(KitTest, MessageWindowIsThreeRowsCentredShownAtOnceAndGoneWithTheNextFrame)
{
    const kit::WindowHandle window =
        kit::openMessageWindow(-1, -1, kit::messageWindowColours().text, "Extracting photo '%s'...", "A.GIF");
    // No presentScreen call comes before this: opening a message window has to send a frame by
    // itself, so the message is seen while the work it announces runs.
    ASSERT_FALSE(terminal.frames().empty());
    const platform::ScreenFrame& shown = terminal.lastFrame();
    // 27 characters, one space and the frame each side: 31 columns.
    EXPECT_EQ(cellText(shown, 11, 24, 31), "\xDA" + std::string(29, '\xC4') + "\xBF");
    // Centred by the two -1 arguments: row (25 - 3) / 2 = 11 and column (80 - 31) / 2 = 24. The
    // text therefore begins at column 26, after the frame and one space.
    EXPECT_EQ(cellText(shown, 12, 24, 31), "\xB3 Extracting photo 'A.GIF'... \xB3");
    EXPECT_EQ(cellText(shown, 13, 24, 1), "\xC0");
    EXPECT_EQ(attributeAt(shown, 12, 26), 0x07);
    EXPECT_EQ(attributeAt(shown, 11, 24), 0x07);
    const std::size_t framesBeforeClose = terminal.frames().size();
    kit::closeMessageWindow(window);
    // The screen has its old cells back at once, while the terminal goes on showing the message
    // until the next presentScreen.
    EXPECT_EQ(rowText(kit::screen().frame(), 12), std::string(80, ' '));
    EXPECT_EQ(terminal.frames().size(), framesBeforeClose) << "closing alone sends nothing";
    kit::presentScreen();
    EXPECT_EQ(rowText(terminal.lastFrame(), 12), std::string(80, ' '));
}

TEST_F(KitTest, MessageWindowTakesTheMessageClassColoursAndTheGivenLineColour)
{
    kit::setMessageWindowColours({0x30, 0x37, 0x70, 0x31});
    const kit::WindowHandle window = kit::openMessageWindow(-1, -1, 0x3E, "%d", 42);
    const platform::ScreenFrame& shown = terminal.lastFrame();
    // "42": a window of 6 columns from column 37.
    EXPECT_EQ(attributeAt(shown, 11, 37), 0x31);
    // Column 38 is the blank beside the text and takes the class's text colour. The colour passed
    // to the call covers only the message itself, from column 39.
    EXPECT_EQ(attributeAt(shown, 12, 38), 0x30);
    EXPECT_EQ(attributeAt(shown, 12, 39), 0x3E);
    EXPECT_EQ(cellText(shown, 12, 39, 2), "42");
    kit::closeMessageWindow(window);
}

TEST_F(KitTest, MessageWindowLongerThanTheScreenIsCutToIt)
{
    const std::string longLine(120, 'n');
    // 120 characters with spaces and frame would need 124 columns. The window stops at 80 and
    // starts at column 0, and the right side of the frame still has to be drawn.
    const kit::WindowHandle window = kit::openMessageWindow(-1, -1, 0x07, "%s", longLine.c_str());
    EXPECT_EQ(kit::windowPlace(window), (kit::WindowPlace{11, 0, 3, 80}));
    EXPECT_EQ(kit::screen().at(12, 79).character, 0xB3);
    kit::closeMessageWindow(window);
}

TEST_F(KitTest, ClassColourSetterLeavesZeroColoursUnchanged)
{
    // Zero means \"keep this one\": the second and fourth colours stay 0x0F and 0x07 while the
    // others change. An attribute of 0 can therefore not be set this way.
    kit::setMessageWindowColours({0x30, 0, 0x70, 0});
    EXPECT_EQ(kit::messageWindowColours(), (kit::ColourSet{0x30, 0x0F, 0x70, 0x07}));
}

}  // namespace
}  // namespace kestrova::testing
