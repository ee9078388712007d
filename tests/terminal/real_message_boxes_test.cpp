// The real-terminal check: the error box and the question box drawn by the
// kit through the ncurses backend in tmux at 80x25 (message_box_check.cpp),
// checked cell by cell for characters and colours, and answered by keys.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/box_goldens.h"
#include "support/tmux_session.h"

namespace kestrova::testing {
namespace {

// The pane's colours over a stretch of a row, one letter a cell: c black on
// cyan, g black on light grey, r red on light grey (a blank shows only its
// background, so only that is compared), . the screen's blank, in the
// terminal's own colours; a space where tmux left out the blanks at the
// line's end, whose colour it does not tell.
std::string colourLetters(const std::vector<PaneRow>& rows, int row, int column, int count)
{
    struct Letter {
        char letter;
        std::uint8_t attribute;
    };
    const Letter letters[] = {{'c', 0x30}, {'g', 0x70}, {'r', 0x74}};
    std::string shown;
    for (int at = column; at < column + count; ++at) {
        if (row >= static_cast<int>(rows.size()) || at >= static_cast<int>(rows[row].size())) {
            shown += ' ';
            continue;
        }
        const PaneCell cell = rows[row][at];
        char found = cell.character == U' ' && cell.background == -1 ? '.' : '?';
        for (const Letter& letter : letters) {
            const ShownColour colour = shownColour(letter.attribute, Colours::cube);
            const bool blank = cell.character == U' ';
            if (found == '?' && cell.background == colour.background && (blank || cell.foreground == colour.foreground)) {
                found = letter.letter;
                break;
            }
        }
        shown += found;
    }
    return shown;
}

std::string utf8(char32_t character)
{
    std::string text;
    if (character < 0x80) {
        text += static_cast<char>(character);
    } else if (character < 0x800) {
        text += static_cast<char>(0xC0 | (character >> 6));
        text += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | (character >> 12));
        text += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (character & 0x3F));
    }
    return text;
}

std::string paneText(const std::vector<PaneRow>& rows, int row, int column, int count)
{
    std::string text;
    for (int at = column; at < column + count; ++at)
        text += utf8(cellAt(rows, row, at).character);
    return text;
}

void expectBox(const TmuxSession& session, const BoxGolden& box)
{
    const std::vector<PaneRow> rows = session.cells();
    auto plainScreen = [](const std::string& letters) { return letters.find_first_not_of(". ") == std::string::npos; };
    for (int line = 0; line < 8; ++line) {
        const int row = 8 + line;
        EXPECT_EQ(paneText(rows, row, 24, 31), box.text[line]) << "row " << row;
        EXPECT_EQ(colourLetters(rows, row, 24, 31), box.colours[line]) << "row " << row;
        // Nothing of the box beside it.
        EXPECT_TRUE(plainScreen(colourLetters(rows, row, 0, 24))) << "row " << row;
        EXPECT_TRUE(plainScreen(colourLetters(rows, row, 55, 25))) << "row " << row;
    }
    EXPECT_TRUE(plainScreen(colourLetters(rows, 7, 0, 80)));
    EXPECT_TRUE(plainScreen(colourLetters(rows, 16, 0, 80)));
}

TEST(RealTerminalCheck, ErrorBoxThenQuestionBoxOnTheRealBackend)
{
    ASSERT_TRUE(tmuxAvailable()) << "this test needs tmux";
    TmuxSession session(programCommand(KESTROVA_MESSAGE_BOX_CHECK, "TERM=xterm-256color LANG=C.UTF-8"));

    ASSERT_TRUE(session.waitForText("Error!"));
    expectBox(session, noPhotosErrorBox);
    // The text cursor on the hot letter of the focused button.
    EXPECT_EQ(session.query("#{cursor_flag} #{cursor_x},#{cursor_y}"), "1 36,12");

    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitForText("Warning"));
    expectBox(session, abandonQuestionBox);
    EXPECT_EQ(session.query("#{cursor_flag} #{cursor_x},#{cursor_y}"), "1 43,12");

    session.sendKeys({"y"});
    ASSERT_TRUE(session.waitForText("answer 89"));
    EXPECT_TRUE(session.waitForText("ended 0"));
    EXPECT_EQ(session.modes(), untouchedModes);
}

}  // namespace
}  // namespace kestrova::testing
