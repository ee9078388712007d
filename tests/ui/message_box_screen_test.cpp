#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/screen.h"
#include "platform/pc_keys.h"
#include "ui/message_boxes.h"
#include "support/box_goldens.h"
#include "ui_fixture.h"

namespace kestrova::testing {
namespace {

struct Golden {
    int top;
    int left;
    std::vector<std::string> text;
    std::vector<std::string> colours;
};

void expectGolden(const platform::ScreenFrame& frame, const Golden& golden)
{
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
    EXPECT_EQ(shownColours(shown, 12, GetParam().okFrom - 1, 8), "cggrgggc");
    EXPECT_EQ(platform::cellText(shown, 12, GetParam().okFrom, 6), "  Ok  ");
}

INSTANTIATE_TEST_SUITE_P(Messages, ErrorBoxGeometry,
                         ::testing::Values(Geometry{"An ALBUM filename must be specified before a BUILDING!", 8, 71, 35},
                                           Geometry{"No photos to extract!", 24, 54, 34},
                                           Geometry{"Exactly twenty chars", 25, 54, 35},
                                           Geometry{"Short", 25, 54, 35}));

TEST_F(UiTest, ErrorToneSoundsBeforeTheBoxIsDrawn)
{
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
    ui::showErrorBox("Unable to extract photo '%s'! Aborting.", "A\x1b[2J\aB");
    const platform::ScreenFrame& shown = terminal.frameAtInput(0);
    // 43 characters: the box from column 13, the message from 16.
    EXPECT_EQ(platform::cellText(shown, 10, 41, 7), "A\x1b[2J\aB");
}

}  // namespace
}  // namespace kestrova::testing
