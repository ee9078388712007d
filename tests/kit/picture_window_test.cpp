// The picture window: the cells it is given, centred in a framed window on a
// screen of the terminal's size while it is up, its texts on the frame; any
// key or click closes it, and the screen, the cursor and the key hooks are as
// they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/keyboard.h"
#include "kit/picture_window.h"
#include "kit/windows.h"
#include "kit_fixture.h"

namespace kestrova::testing {
namespace {

using platform::cellText;

// Picture cells that tell where they belong: the column in the foreground,
// the row in the background.
std::vector<platform::ScreenCell> numberedCells(int columns, int rows)
{
    std::vector<platform::ScreenCell> cells;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            platform::ScreenCell cell{'#', 0x07, true, static_cast<std::uint8_t>(column),
                                      static_cast<std::uint8_t>(row)};
            cell.symbol = u'\u2580';
            cells.push_back(cell);
        }
    }
    return cells;
}

// How many of the frame's cells are picture cells, and how many of those
// stand where their numbers say, counted from (top, left).
struct Placement {
    int pictureCells = 0;
    int inPlace = 0;
};

Placement placementIn(const platform::ScreenFrame& frame, int top, int left)
{
    Placement found;
    for (int row = 0; row < frame.rows; ++row) {
        for (int column = 0; column < frame.columns; ++column) {
            const platform::ScreenCell& cell = frame.cells[static_cast<std::size_t>(row * frame.columns + column)];
            found.pictureCells += cell.picture;
            found.inPlace += cell.picture && cell.foreground == column - left && cell.background == row - top;
        }
    }
    return found;
}

class PictureWindow : public KitWithMouseTest {
protected:
    void SetUp() override
    {
        KitWithMouseTest::SetUp();
        kit::writeText(12, 30, "what the picture covers", 0x1E);
        kit::moveCursor(12, 31);
        kit::showCursor();
    }
};

// 69x23 cells (a 3:2 photo) in a window as tall as the screen.
TEST_F(PictureWindow, StandsCentredWithItsTextsOnTheFrame)
{
    terminal.pressKey('q');
    kit::showPicture(numberedCells(69, 23), 69, "SUNSET.GIF", "96x64 pixels, 4206 bytes");
    const platform::ScreenFrame& shown = terminal.frameAtInput(0);
    constexpr int left = 4;  // (80 - 71) / 2
    EXPECT_EQ(cellText(shown, 0, left, 1), "\xC9");
    EXPECT_EQ(cellText(shown, 0, left + 70, 1), "\xBB");
    EXPECT_EQ(cellText(shown, 24, left, 1), "\xC8");
    EXPECT_EQ(cellText(shown, 0, left + 29, 12), " SUNSET.GIF ");
    EXPECT_EQ(cellText(shown, 24, left + 22, 26), " 96x64 pixels, 4206 bytes ");
    EXPECT_EQ(platform::attributeAt(shown, 0, left + 30), kit::dialogColourTable().active[kit::dialogEntry::title]);
    EXPECT_FALSE(shown.cursor.visible);
    const Placement placed = placementIn(shown, 1, left + 1);
    EXPECT_EQ(placed.pictureCells, 69 * 23);
    EXPECT_EQ(placed.inPlace, 69 * 23);
}

// Wide enough for its caption, however narrow the picture.
TEST_F(PictureWindow, ANarrowPictureGetsRoomForItsTexts)
{
    terminal.pressKey('q');
    kit::showPicture(numberedCells(1, 23), 1, "TALL.GIF", "4x200 pixels, 900 bytes");
    const platform::ScreenFrame& shown = terminal.frameAtInput(0);
    const std::string top = platform::rowText(shown, 0);
    EXPECT_EQ(top.find('\xC9'), 26u);  // 27 columns: the caption, a blank either side, the corners
    EXPECT_EQ(top.find('\xBB'), 52u);
    EXPECT_EQ(cellText(shown, 24, 27, 25), " 4x200 pixels, 900 bytes ");
    EXPECT_EQ(placementIn(shown, 1, 39).inPlace, 23);
}

// The room is the terminal's, inside a frame, whatever the screen's size:
// an 80x24 terminal shows the whole window, a larger one a larger picture.
struct TerminalCase {
    const char* name;
    platform::TerminalSize size;
    platform::CellCapabilities capabilities;
};

class OnATerminal : public PictureWindow, public ::testing::WithParamInterface<TerminalCase> {};

TEST_P(OnATerminal, ThePictureHasTheTerminalsRoomAndTheScreenComesBack)
{
    const platform::TerminalSize size = GetParam().size;
    terminal.setSize(size);
    terminal.setCellCapabilities(GetParam().capabilities);
    const kit::PictureRoom room = kit::pictureRoom();
    EXPECT_EQ(room.columns, size.columns - 2);
    EXPECT_EQ(room.rows, size.rows - 2);
    EXPECT_EQ(room.capabilities, GetParam().capabilities);

    const platform::ScreenFrame before = kit::screen().frame();
    terminal.pressKey('q');
    kit::showPicture(numberedCells(room.columns, room.rows), room.columns, "TALL.GIF", "64x96 pixels, 900 bytes");
    const platform::ScreenFrame& shown = terminal.frameAtInput(0);
    EXPECT_EQ(shown.rows, size.rows);
    EXPECT_EQ(shown.columns, size.columns);
    EXPECT_EQ(cellText(shown, size.rows - 1, 0, 1), "\xC8");
    EXPECT_EQ(cellText(shown, size.rows - 1, size.columns - 1, 1), "\xBC");
    EXPECT_EQ(placementIn(shown, 1, 1).inPlace, room.columns * room.rows);

    EXPECT_EQ(kit::screen().rows(), 25);
    EXPECT_EQ(kit::screen().frame().cells, before.cells);
}

INSTANTIATE_TEST_SUITE_P(Sizes, OnATerminal,
                         ::testing::Values(TerminalCase{"Of24Rows", {24, 80}, {256, true}},
                                           TerminalCase{"Of25Rows", {25, 80}, {16, true}},
                                           TerminalCase{"Larger", {50, 132}, {8, false}}),
                         [](const auto& info) { return std::string(info.param.name); });

// One way of closing the picture. When click is set, key is not read.
struct Closing {
    const char* name;
    bool click;
    int key;
};

class ClosedBy : public PictureWindow, public ::testing::WithParamInterface<Closing> {};

TEST_P(ClosedBy, PutsEverythingBack)
{
    int hookCalls = 0;
    struct Counter {
        int count(int)
        {
            ++*calls;
            return 1;
        }
        int* calls;
    } counter{&hookCalls};
    kit::setKeyHook('a', kit::KeyHook::calling<&Counter::count>(counter));
    const platform::ScreenFrame before = kit::screen().frame();
    const kit::TextCursor cursorBefore = kit::cursor();
    if (GetParam().click)
        terminal.click(3, 3);
    else
        terminal.pressKey(GetParam().key);

    kit::showPicture(numberedCells(69, 23), 69, "SUNSET.GIF", "96x64 pixels, 4206 bytes");

    EXPECT_EQ(terminal.inputLeft(), 0u);
    EXPECT_EQ(kit::screen().frame().cells, before.cells);
    EXPECT_EQ(kit::cursor(), cursorBefore);
    EXPECT_EQ(kit::activeWindow(), kit::baseWindow);
    EXPECT_EQ(hookCalls, 0) << "the hook saw the key that closed the picture";
    EXPECT_TRUE(kit::keyHookFor('a')) << "the hook was not put back";
    kit::setKeyHook('a', nullptr);
}

// The letter is the case that puts the hook to the test, as 'a' is the key it is set on; the other
// inputs show that the different ways of closing restore the same state.
INSTANTIATE_TEST_SUITE_P(Input, ClosedBy,
                         ::testing::Values(Closing{"ALetterWithAHook", false, 'a'}, Closing{"Esc", false, keys::esc},
                                           Closing{"F3", false, keys::functionKey(3)},
                                           Closing{"Space", false, keys::space}, Closing{"AClick", true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrova::testing
