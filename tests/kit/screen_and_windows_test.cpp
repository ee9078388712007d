/*
 * Drives the kit's screen, cursor and windows and compares the cells, cursor and frames that
 * result. Drawing changes the kit's own screen first, and the terminal sees it when presentScreen
 * sends a frame; a message window sends one itself on opening. Windows keep what they cover and
 * their own colours, and closing the active one hands activity back to the window active before
 * it. The window tests therefore close what they open and check what comes back.
 */
#include <gtest/gtest.h>

#include <string>

#include "kit/colours.h"
#include "kit/message_window.h"
#include "kit/screen.h"
#include "kit/windows.h"
#include "kit_fixture.h"

namespace kestrova::testing {
namespace {

using platform::attributeAt;
using platform::cellText;

// Text in another colour and a moved cursor make the reset visible: afterwards the cell is a blank
// in 0x07 and the cursor is at the top left, shown, in its normal shape.
TEST_F(KitTest, ModeSetClearsTheScreenAndShowsTheCursorHome)
{
    kit::writeText(3, 3, "dirt", 0x1F);
    kit::moveCursor(4, 4);
    kit::setTextMode(25);
    EXPECT_EQ(kit::screen().at(3, 3), (platform::ScreenCell{' ', 0x07}));
    EXPECT_EQ(kit::cursor(), (kit::TextCursor{0, 0, true, kit::CursorShape::normal}));
    EXPECT_EQ(kit::screen().rows(), 25);
    EXPECT_EQ(kit::screen().columns(), 80);
}

// A row count asked of setTextMode and the count the screen ends up with.
struct LineCountCase {
    int asked;
    int drawn;
};

class LineCount : public KitTest, public ::testing::WithParamInterface<LineCountCase> {};

// Requests are clamped to 1 to 50 rows, so 51 gives 50 and 0 gives 1. The base window has to
// follow the new size, or text would be cut at the old one.
TEST_P(LineCount, SetsTheRowsDrawnOnWithinTheTextModesRange)
{
    kit::setTextMode(GetParam().asked);
    EXPECT_EQ(kit::screen().rows(), GetParam().drawn);
    EXPECT_EQ(kit::windowPlace(kit::baseWindow), (kit::WindowPlace{0, 0, GetParam().drawn, 80}));
}

INSTANTIATE_TEST_SUITE_P(Asked, LineCount,
                         ::testing::Values(LineCountCase{43, 43}, LineCountCase{50, 50}, LineCountCase{51, 50},
                                           LineCountCase{0, 1}),
                         [](const auto& info) { return "asked" + std::to_string(info.param.asked); });

// Position and visibility are kept apart: a move while hidden is remembered, so showing the cursor
// needs no second move.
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

// Saves nest and come back last in, first out, with position, visibility and shape together. The
// move to 3, 3 is not saved and is lost; the second restore also brings back the hidden, normal
// cursor that the first save found.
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
    const kit::ColourSet colours{0x30, 0x3F, 0x07, 0x31};
    // The place is row, column, rows and columns, so this window covers rows 8 to 12 and columns 8
    // to 27, and with them the start of the text at 10, 10.
    const kit::WindowHandle window = kit::openWindow({8, 8, 5, 20}, colours, kit::FrameStyle::single);
    EXPECT_NE(window, kit::baseWindow);
    EXPECT_EQ(kit::activeWindow(), window);
    EXPECT_EQ(kit::currentWindowColours(), colours);
    // The frame is drawn in the fourth colour of the set, 0x31, and the inside is cleared to
    // blanks in the first, 0x30.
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
    // This changes the active window, which is the second, as it was opened last. The first window
    // and the base window must still give their own colours when they are activated.
    kit::setCurrentWindowColours({0x4F, 0x4F, 0x4F, 0x4F});
    ASSERT_TRUE(kit::activateWindow(first));
    EXPECT_EQ(kit::currentWindowColours(), (kit::ColourSet{0x17, 0x1F, 0x70, 0x17}));
    ASSERT_TRUE(kit::activateWindow(second));
    EXPECT_EQ(kit::currentWindowColours(), (kit::ColourSet{0x4F, 0x4F, 0x4F, 0x4F}));
    ASSERT_TRUE(kit::activateWindow(kit::baseWindow));
    EXPECT_EQ(kit::currentWindowColours(), kit::startWindowColours);
    kit::closeWindow(second);
    kit::closeWindow(first);
    // The handle of a closed window is refused, and the caller learns it from the result.
    EXPECT_FALSE(kit::activateWindow(second));
}

// The windows overlap and are closed newest first.
TEST_F(KitTest, ClosingTheActiveWindowReturnsToTheOneActiveBefore)
{
    const kit::WindowHandle first = kit::openWindow({2, 2, 5, 10}, kit::startWindowColours, kit::FrameStyle::single);
    const kit::WindowHandle second = kit::openWindow({3, 3, 5, 10}, kit::startWindowColours, kit::FrameStyle::single);
    kit::closeWindow(second);
    EXPECT_EQ(kit::activeWindow(), first);
    // Closing the base window has no effect: it is still there to become active once the first
    // window has gone.
    kit::closeWindow(kit::baseWindow);
    kit::closeWindow(first);
    EXPECT_EQ(kit::activeWindow(), kit::baseWindow);
}

// The window covers rows 2 to 4 and columns 2 to 9, which leaves one inside row with columns 3 to
// 8. Positions count from the window's corner, so 1, 1 is screen cell 3, 3. Of the 13 characters
// six fit, up to the 'J'; the newline and the escape byte take a cell like the others and move
// nothing.
TEST_F(KitTest, WritingIsCutAtTheFrameAndControlCharactersAreOnlyCells)
{
    const kit::WindowHandle window = kit::openWindow({2, 2, 3, 8}, kit::startWindowColours, kit::FrameStyle::single);
    kit::writeText(1, 1, "a\n\x1b[2Jbcdefgh", 0x0F);
    EXPECT_EQ(kit::screen().at(3, 3).character, 'a');
    EXPECT_EQ(kit::screen().at(3, 4).character, '\n');
    EXPECT_EQ(kit::screen().at(3, 5).character, 0x1B);
    EXPECT_EQ(kit::screen().at(3, 9).character, 0xB3);  // the frame stays
    // Row 0 of a framed window is its top edge, so the text is dropped and the line character
    // stays.
    kit::writeText(0, 1, "x", 0x0F);
    EXPECT_EQ(kit::screen().at(2, 3).character, 0xC4);
    kit::closeWindow(window);
}

// The base window has no frame and starts at the screen's corner, so row 0 can be written and its
// positions are screen positions.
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
    // The two -1 values ask for centring: (25 - 3) / 2 gives row 11 and (80 - 31) / 2 gives column
    // 24.
    const kit::WindowHandle window =
        kit::openMessageWindow(-1, -1, kit::messageWindowColours().text, "Extracting photo '%s'...", "A.GIF");
    // No presentScreen was called here, so the frame must come from opening the window; the
    // message is visible before the work it announces starts.
    ASSERT_FALSE(terminal.frames().empty());
    const platform::ScreenFrame& shown = terminal.lastFrame();
    // 27 characters, one space and the frame each side: 31 columns.
    EXPECT_EQ(cellText(shown, 11, 24, 31), "\xDA" + std::string(29, '\xC4') + "\xBF");
    EXPECT_EQ(cellText(shown, 12, 24, 31), "\xB3 Extracting photo 'A.GIF'... \xB3");
    EXPECT_EQ(cellText(shown, 13, 24, 1), "\xC0");
    EXPECT_EQ(attributeAt(shown, 12, 26), 0x07);
    EXPECT_EQ(attributeAt(shown, 11, 24), 0x07);
    // Closing restores the kit's screen but sends no frame, so the terminal keeps showing the
    // message until the next presentScreen.
    const std::size_t framesBeforeClose = terminal.frames().size();
    kit::closeMessageWindow(window);
    EXPECT_EQ(rowText(kit::screen().frame(), 12), std::string(80, ' '));
    EXPECT_EQ(terminal.frames().size(), framesBeforeClose) << "closing alone sends nothing";
    kit::presentScreen();
    EXPECT_EQ(rowText(terminal.lastFrame(), 12), std::string(80, ' '));
}

// Three colours meet in one window: the frame takes the class's fourth, 0x31, the blank beside the
// text its first, 0x30, and the text the colour passed in, 0x3E.
TEST_F(KitTest, MessageWindowTakesTheMessageClassColoursAndTheGivenLineColour)
{
    kit::setMessageWindowColours({0x30, 0x37, 0x70, 0x31});
    const kit::WindowHandle window = kit::openMessageWindow(-1, -1, 0x3E, "%d", 42);
    const platform::ScreenFrame& shown = terminal.lastFrame();
    // "42": a window of 6 columns from column 37.
    EXPECT_EQ(attributeAt(shown, 11, 37), 0x31);
    EXPECT_EQ(attributeAt(shown, 12, 38), 0x30);
    EXPECT_EQ(attributeAt(shown, 12, 39), 0x3E);
    EXPECT_EQ(cellText(shown, 12, 39, 2), "42");
    kit::closeMessageWindow(window);
}

// The window would need 120 + 4 = 124 columns and gets the 80 there are, from column 0. The text
// is what gets cut: the right edge still stands in column 79.
TEST_F(KitTest, MessageWindowLongerThanTheScreenIsCutToIt)
{
    const std::string longLine(120, 'n');
    const kit::WindowHandle window = kit::openMessageWindow(-1, -1, 0x07, "%s", longLine.c_str());
    EXPECT_EQ(kit::windowPlace(window), (kit::WindowPlace{11, 0, 3, 80}));
    EXPECT_EQ(kit::screen().at(12, 79).character, 0xB3);
    kit::closeMessageWindow(window);
}

// Zero means "keep this colour", so a caller can change some of the four. The second and fourth
// stay at their start values, 0x0F and 0x07.
TEST_F(KitTest, ClassColourSetterLeavesZeroColoursUnchanged)
{
    kit::setMessageWindowColours({0x30, 0, 0x70, 0});
    EXPECT_EQ(kit::messageWindowColours(), (kit::ColourSet{0x30, 0x0F, 0x70, 0x07}));
}

}  // namespace
}  // namespace kestrova::testing
