// The picture window: centred and as large as the screen allows, its texts on
// the frame, the picture's cells in the terminal's colours; any key or click
// closes it, and the screen, the cursor and the key hooks are as they were.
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

// Entries of the 256-colour palette's cube, numbered 16 + 36r + 6g + b with r, g and b from 0 to
// 5: pure red is 16 + 36 * 5 = 196, pure blue 16 + 5 = 21.
constexpr std::uint8_t cubeRed = 196;
constexpr std::uint8_t cubeBlue = 21;

// Red on the left half, blue on the right.
platform::Picture halves(int width, int height)
{
    // The pixels are appended row by row as four bytes, red, green, blue and an opaque 255, so the
    // vector ends up width * height * 4 bytes long.
    platform::Picture picture{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Integer division: with an odd width the middle column goes to the blue side.
            const bool left = x < width / 2;
            picture.rgba.insert(picture.rgba.end(), {std::uint8_t(left ? 255 : 0), 0, std::uint8_t(left ? 0 : 255), 255});
        }
    }
    return picture;
}

// A cell can carry two colours at once, so the wanted one may be in the foreground or the
// background. Text cells with the same colour do not count, because the picture flag must be set
// too.
bool shows(const platform::ScreenCell& cell, std::uint8_t colour)
{
    return cell.picture && (cell.foreground == colour || cell.background == colour);
}

class PictureWindow : public KitWithMouseTest {
protected:
    void SetUp() override
    {
        KitWithMouseTest::SetUp();
        ASSERT_TRUE(platform::pictureLibrariesLoaded());
        // Text and a visible cursor go where the picture will stand, so that the closing tests
        // compare against something other than a blank screen.
        kit::writeText(12, 30, "what the picture covers", 0x1E);
        kit::moveCursor(12, 31);
        kit::showCursor();
    }
};

// A 3:2 picture takes 69 of the 78 columns inside a full-height window.
TEST_F(PictureWindow, StandsCentredWithItsTextsOnTheFrame)
{
    // The key is queued first because showPicture returns only once some input closes the picture.
    // frameAtInput(0) is then the screen as it stood while waiting for that key.
    terminal.pressKey('q');
    kit::showPicture(halves(96, 64), "SUNSET.GIF", "96x64 pixels, 4206 bytes");
    const platform::ScreenFrame& shown = terminal.frameAtInput(0);
    // The window is the 69 picture columns plus two for the frame, 71 in all, and the odd column
    // left over goes to the right.
    constexpr int left = 4;  // (80 - 71) / 2
    EXPECT_EQ(cellText(shown, 0, left, 1), "\xC9");
    EXPECT_EQ(cellText(shown, 0, left + 70, 1), "\xBB");
    EXPECT_EQ(cellText(shown, 24, left, 1), "\xC8");
    // Both texts are centred on the frame with a blank at either end: the title takes 10 + 2 = 12
    // columns and starts at (71 - 12) / 2 = 29, the caption takes 24 + 2 = 26 and starts at (71 -
    // 26) / 2 = 22.
    EXPECT_EQ(cellText(shown, 0, left + 29, 12), " SUNSET.GIF ");
    EXPECT_EQ(cellText(shown, 24, left + 22, 26), " 96x64 pixels, 4206 bytes ");
    EXPECT_EQ(platform::attributeAt(shown, 0, left + 30), kit::dialogColourTable().active[kit::dialogEntry::title]);
    EXPECT_FALSE(shown.cursor.visible);

    int red = 0, blue = 0, notPicture = 0;
    for (int row = 1; row <= 23; ++row) {
        for (int column = left + 1; column <= left + 69; ++column) {
            const platform::ScreenCell& cell = shown.cells[static_cast<std::size_t>(row * 80 + column)];
            notPicture += !cell.picture;
            // The halves meet inside the 69 columns, at 34.5, where scaling may mix the colours.
            // The first 34 columns must show red and the last 33 blue; the two between are checked
            // only for being picture cells.
            red += column < left + 1 + 34 && shows(cell, cubeRed);
            blue += column > left + 1 + 35 && shows(cell, cubeBlue);
        }
    }
    EXPECT_EQ(notPicture, 0);
    EXPECT_EQ(red, 34 * 23);
    EXPECT_EQ(blue, 33 * 23);
}

// Wide enough for its caption, however narrow the picture.
TEST_F(PictureWindow, ANarrowPictureGetsRoomForItsTexts)
{
    terminal.pressKey('q');
    kit::showPicture(halves(4, 200), "TALL.GIF", "4x200 pixels, 900 bytes");
    const platform::ScreenFrame& shown = terminal.frameAtInput(0);
    const std::string top = platform::rowText(shown, 0);
    EXPECT_EQ(top.find('\xC9'), 26u);  // 27 columns: the caption, a blank either side, the corners
    EXPECT_EQ(top.find('\xBB'), 52u);
    // The caption with its blanks is 23 + 2 = 25 characters and fills the bottom edge between the
    // corners at columns 26 and 52.
    EXPECT_EQ(cellText(shown, 24, 27, 25), " 4x200 pixels, 900 bytes ");
}

// The picture in what the terminal shows: here 8 colours and ASCII.
TEST_F(PictureWindow, TakesWhatTheTerminalCanShow)
{
    // This must come before showPicture, which fits the picture's cells to what the terminal
    // reports.
    terminal.setCellCapabilities({8, false});
    terminal.pressKey('q');
    kit::showPicture(halves(96, 64), "SUNSET.GIF", "96x64 pixels, 4206 bytes");
    const platform::ScreenFrame& shown = terminal.frameAtInput(0);
    int pictureCells = 0, outside = 0;
    for (const platform::ScreenCell& cell : shown.cells) {
        pictureCells += cell.picture;
        // One broken limit is enough to count a cell: a colour beyond 0 to 7, a symbol, or a
        // character that is not printable ASCII.
        outside += cell.picture && (cell.foreground >= 8 || cell.background >= 8 || cell.symbol != 0 ||
                                    cell.character < 0x20 || cell.character >= 0x7F);
    }
    // The window keeps the size it has with more colours; only the content of the cells changes.
    EXPECT_EQ(pictureCells, 69 * 23);
    EXPECT_EQ(outside, 0);
}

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
    // The hook counts its calls through a pointer to the local hookCalls, so it has to be taken
    // out again before the test returns.
    struct Counter {
        int count(int)
        {
            ++*calls;
            return 1;
        }
        int* calls;
    } counter{&hookCalls};
    kit::setKeyHook('a', kit::KeyHook::calling<&Counter::count>(counter));
    // A copy, not a reference, since the live frame changes while the picture is open.
    const platform::ScreenFrame before = kit::screen().frame();
    const kit::TextCursor cursorBefore = kit::cursor();
    // Column 3 lies just outside the window, which starts at column 4 for this picture, so a click
    // need not hit the picture to close it.
    if (GetParam().click)
        terminal.click(3, 3);
    else
        terminal.pressKey(GetParam().key);

    kit::showPicture(halves(96, 64), "SUNSET.GIF", "96x64 pixels, 4206 bytes");

    // The closing input has been consumed and is not left for whatever reads the keyboard next.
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
