/*
 * Runs the error and question boxes on a headless terminal and checks what they drew. Each test
 * queues its keys first, because a box waits for one before its call returns; frameAtInput(n) then
 * gives the screen as it stood at key read n, counted from zero, with the box still open. The
 * checks cover text and colours, the width and the cut of long messages, the tone, and names with
 * control or non-ASCII bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/screen.h"
#include "platform/pc_keys.h"
#include "ui/message_boxes.h"
#include "support/box_goldens.h"
#include "support/scoped_locale.h"
#include "ui_fixture.h"

namespace kestrova::testing {
namespace {

struct Golden {
    int top;
    int left;
    std::vector<std::string> text;
    std::vector<std::string> colours;
};

// Compares the box row by row and requires blank rows above and below it, so a golden box must
// leave at least one row and one column free on each side of an 80-column screen.
void expectGolden(const platform::ScreenFrame& frame, const Golden& golden)
{
    // The width comes from the colours, one letter a cell; the text spells frame glyphs in UTF-8,
    // so its size counts more bytes than cells.
    const int columns = static_cast<int>(golden.colours.front().size());
    for (std::size_t line = 0; line < golden.text.size(); ++line) {
        const int row = golden.top + static_cast<int>(line);
        EXPECT_EQ(shownText(frame, row, golden.left, columns), golden.text[line]) << "row " << row;
        EXPECT_EQ(shownColours(frame, row, golden.left, columns), golden.colours[line]) << "row " << row;
        // Nothing of the box beside it.
        EXPECT_EQ(platform::attributeAt(frame, row, golden.left - 1), 0x07);
        EXPECT_EQ(platform::attributeAt(frame, row, golden.left + columns), 0x07);
    }
    EXPECT_EQ(platform::rowText(frame, golden.top - 1), std::string(80, ' '));
    EXPECT_EQ(platform::rowText(frame, golden.top + static_cast<int>(golden.text.size())), std::string(80, ' '));
}

TEST_F(UiTest, ErrorBoxWithATwentyOneCharacterMessage)
{
    terminal.pressKey(keys::enter);
    ui::showErrorBox("No photos to %s!", "extract");
    const platform::ScreenFrame& shown = terminal.frameAtInput(0);
    expectGolden(shown, {8, 24, noPhotosErrorBox.text, noPhotosErrorBox.colours});
    // The cursor on the hot letter while the box runs, hidden again afterwards.
    EXPECT_TRUE(shown.cursor.visible);
    EXPECT_EQ(shown.cursor.row, 12);
    EXPECT_EQ(shown.cursor.column, 36);
    kit::presentScreen();
    EXPECT_FALSE(terminal.lastFrame().cursor.visible);
    EXPECT_EQ(platform::rowText(terminal.lastFrame(), 10), std::string(80, ' '));
}

TEST_F(UiTest, QuestionBoxWithFocusOnNo)
{
    terminal.pressKey(keys::esc);
    // Escape comes back as its character code, 27. The message has 21 characters, so the box
    // stands at column 24 like the error box above.
    EXPECT_EQ(ui::askYesNo(1, "Abandon changes made?", " Warning "), 27);
    const platform::ScreenFrame& shown = terminal.frameAtInput(0);
    expectGolden(shown, {8, 24, abandonQuestionBox.text, abandonQuestionBox.colours});
    EXPECT_EQ(shown.cursor.row, 12);
    EXPECT_EQ(shown.cursor.column, 43);
    EXPECT_TRUE(terminal.tones().empty());
}

struct Geometry {
    const char* message;
    int left;
    int right;
    int okFrom;
};

void PrintTo(const Geometry& given, std::ostream* out) { *out << '"' << given.message << '"'; }

class ErrorBoxGeometry : public UiTest, public ::testing::WithParamInterface<Geometry> {};

TEST_P(ErrorBoxGeometry, WidthFollowsTheMessageButNeverBelowTwenty)
{
    terminal.pressKey(keys::esc);
    ui::showErrorBox("%s", GetParam().message);
    const platform::ScreenFrame& shown = terminal.frameAtInput(0);
    EXPECT_EQ(shownText(shown, 8, GetParam().left, 1), "╔");
    EXPECT_EQ(shownText(shown, 15, GetParam().right, 1), "╝");
    EXPECT_EQ(platform::attributeAt(shown, 8, GetParam().left - 1), 0x07);
    EXPECT_EQ(platform::attributeAt(shown, 8, GetParam().right + 1), 0x07);
    EXPECT_EQ(platform::cellText(shown, 10, GetParam().left + 3, static_cast<int>(std::string(GetParam().message).size())),
              GetParam().message);
    // These cells run from one before the button to one after it: cyan, six grey cells with the
    // red hot letter as the third, cyan again. For okFrom 34 the letter is in column 36, where the
    // cursor stands in the error box test above.
    EXPECT_EQ(shownColours(shown, 12, GetParam().okFrom - 1, 8), "cggrgggc");
    EXPECT_EQ(platform::cellText(shown, 12, GetParam().okFrom, 6), "  Ok  ");
}

// The width is the message plus 10 but at least 30, centred on 80 columns with the half rounded
// down. 54 characters give 64 columns, 8 to 71; 21 give 31 columns from (80 - 31) / 2 = 24 to 54;
// 20 and 5 both give 30 columns, 25 to 54.
INSTANTIATE_TEST_SUITE_P(Messages, ErrorBoxGeometry,
                         ::testing::Values(Geometry{"An ALBUM filename must be specified before a BUILDING!", 8, 71, 35},
                                           Geometry{"No photos to extract!", 24, 54, 34},
                                           Geometry{"Exactly twenty chars", 25, 54, 35},
                                           Geometry{"Short", 25, 54, 35}));

TEST_F(UiTest, ErrorToneSoundsBeforeTheBoxIsDrawn)
{
    // Presents the empty screen as frame 0, so that a tone with framesBefore of 1 lies between it
    // and frame 1, the first with the box.
    kit::presentScreen();
    terminal.pressKey(keys::esc);
    ui::showErrorBox("Unable to create album file!");
    ASSERT_EQ(terminal.tones().size(), 1u);
    const platform::ToneRecord& tone = terminal.tones()[0];
    EXPECT_EQ(tone.frequencyHz, 1000);
    EXPECT_EQ(tone.clockTicks, 3);
    EXPECT_EQ(tone.framesBefore, 1u);
    EXPECT_EQ(platform::rowText(terminal.frames()[0], 8), std::string(80, ' '));
    EXPECT_NE(platform::rowText(terminal.frames()[1], 8), std::string(80, ' '));
}

TEST_F(UiTest, LongMessageIsCutAtEightyOneCharactersAndTheBoxAtTheScreen)
{
    // The whole message would be 25 + 120 + 12 = 157 characters. Of the 81 kept, 76 fit in columns
    // 3 to 78: the 25 before the name and 51 of its letters.
    const std::string name(120, 'Q');
    terminal.pressKey(keys::esc);
    ui::showErrorBox("Unable to extract photo '%s'! Aborting.", name.c_str());
    const platform::ScreenFrame& shown = terminal.frameAtInput(0);
    EXPECT_EQ(shownText(shown, 8, 0, 1), "╔");
    EXPECT_EQ(shownText(shown, 8, 79, 1), "╗");
    // The message runs under the right frame line: 81 characters from column 3.
    EXPECT_EQ(platform::cellText(shown, 10, 3, 76), "Unable to extract photo '" + std::string(51, 'Q'));
    EXPECT_EQ(shownText(shown, 10, 79, 1), "║");
}

TEST_F(UiTest, ControlCharactersOfAFileNameAreDrawnAsCells)
{
    terminal.pressKey(keys::esc);
    // The name holds the escape sequence that clears a terminal, and the bell. They must land in
    // cells like letters do: seven bytes from column 16 + 25 = 41.
    ui::showErrorBox("Unable to extract photo '%s'! Aborting.", "A\x1b[2J\aB");
    const platform::ScreenFrame& shown = terminal.frameAtInput(0);
    // 43 characters: the box from column 13, the message from 16.
    EXPECT_EQ(platform::cellText(shown, 10, 41, 7), "A\x1b[2J\aB");
}

// In a UTF-8 locale a name is drawn as its characters and the box is as
// wide as they are, as for an ASCII name of as many characters; elsewhere
// byte for byte, as always.
struct Utf8Message {
    const char* what;
    const char* locale;
    std::string message;
    std::string sameWidthAs;  // an ASCII message of as many cells
    std::string cells;        // how the message is drawn
};

void PrintTo(const Utf8Message& given, std::ostream* out) { *out << given.what; }

class Utf8Box : public UiTest, public ::testing::WithParamInterface<Utf8Message> {};

TEST_P(Utf8Box, IsDrawnAndSizedByCharacters)
{
    const ScopedLocale locale(GetParam().locale);
    terminal.pressKeys({keys::esc, keys::esc});
    ui::showErrorBox("%s", GetParam().message.c_str());
    ui::showErrorBox("%s", GetParam().sameWidthAs.c_str());
    const platform::ScreenFrame& shown = terminal.frameAtInput(0);
    const platform::ScreenFrame& ascii = terminal.frameAtInput(1);
    for (int row = 8; row <= 15; ++row) {
        const std::string line = platform::rowText(shown, row);
        const std::string asciiLine = platform::rowText(ascii, row);
        EXPECT_EQ(line.find_first_not_of(' '), asciiLine.find_first_not_of(' ')) << "row " << row;
        EXPECT_EQ(line.find_last_not_of(' '), asciiLine.find_last_not_of(' ')) << "row " << row;
    }
    const int left = static_cast<int>(platform::rowText(shown, 10).find_first_not_of(' '));
    EXPECT_EQ(platform::cellText(shown, 10, left + 3, static_cast<int>(GetParam().cells.size())), GetParam().cells);
}

// A two-byte é becomes the one cell 0x82, and a character the PC set lacks becomes 0xFE, so three
// of them give three cells. Under the C locale each byte takes a cell, so the five bytes before
// .gif are as wide as eetee. The cut cases compare the 76 cells of columns 3 to 78.
INSTANTIATE_TEST_SUITE_P(
    Names, Utf8Box,
    ::testing::Values(
        Utf8Message{"AccentsThePcSetHas", "C.UTF-8", "Error adding photo '\xC3\xA9t\xC3\xA9.gif' to album file!",
                    "Error adding photo 'ete.gif' to album file!",
                    "Error adding photo '\x82t\x82.gif' to album file!"},
        Utf8Message{"CharactersItHasNot", "C.UTF-8",
                    "Unable to extract photo '\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.gif'! Aborting.",
                    "Unable to extract photo 'abc.gif'! Aborting.",
                    "Unable to extract photo '\xFE\xFE\xFE.gif'! Aborting."},
        Utf8Message{"CutAtEightyOneCharacters", "C.UTF-8", std::string(100, 'x') + "", std::string(100, 'x'),
                    std::string(76, 'x')},
        Utf8Message{"ManyAccentsCutBetweenCharacters", "C.UTF-8",
                    [] {
                        // These 200 bytes are 100 characters. A cut at 81 bytes would split one of
                        // them and leave about 40 cells, too few to fill the screen's width; a cut
                        // at 81 characters fills it.
                        std::string text;
                        for (int k = 0; k < 100; ++k)
                            text += "\xC3\xA9";
                        return text;
                    }(),
                    std::string(100, 'x'), std::string(76, '\x82')},
        Utf8Message{"BytesOutsideAUtf8Locale", "C", "Error adding photo '\xC3\xA9t\xC3\xA9.gif' to album file!",
                    "Error adding photo 'eetee.gif' to album file!",
                    "Error adding photo '\xC3\xA9t\xC3\xA9.gif' to album file!"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace kestrova::testing
