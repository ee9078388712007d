/*
 * Checks the mark list element through whole dialogs: how keys move its cursor, which marks they
 * set or clear, when they beep, and how items are drawn. The lists are edited in place, so the
 * tests read the marks from their own item arrays once Esc has ended the run. Marks do not count
 * as changes, and the changed flag is expected to stay 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "form_builders.h"
#include "kit/dialog_runner.h"
#include "kit/keyboard.h"
#include "kit_fixture.h"

namespace kestrova::testing {
namespace {

using platform::attributeAt;
using platform::cellText;

// One run of the five-item list: marks and names are matched by index, and beeps is the number of
// tones the keys must cause.
struct ListCase {
    const char* name;
    std::vector<std::int16_t> marksBefore;
    std::vector<int> keys;  // Esc follows
    std::vector<std::int16_t> marksAfter;
    std::size_t beeps;
};

void PrintTo(const ListCase& given, std::ostream* out) { *out << given.name; }

class MarkListKeys : public KitTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(MarkListKeys, MoveTheCursorAndSetTheMarks)
{
    const ListCase& given = GetParam();
    const char* names[] = {"ALPHA.GIF", "BETA.GIF", "bravo.gif", "CHARLIE.GIF", "XRAY.GIF"};
    // One entry more than the names; the zeroed sixth has a null name and so ends the list.
    kit::MarkItem items[6] = {};
    for (std::size_t index = 0; index < 5; ++index)
        items[index] = {given.marksBefore[index], names[index]};
    FormElement elements[] = {markListAt(0, 2, 1, items), endOfElements()};
    for (int key : given.keys)
        terminal.pressKey(key);
    terminal.pressKey(keys::esc);
    const int exitKeys[] = {keys::esc, 0};
    kit::runDialog(-1, -1, elements, 0, exitKeys, nullptr, " T ", nullptr);
    std::vector<std::int16_t> marks;
    for (std::size_t index = 0; index < 5; ++index)
        marks.push_back(items[index].mark);
    EXPECT_EQ(marks, given.marksAfter);
    EXPECT_EQ(terminal.tones().size(), given.beeps);
    EXPECT_EQ(kit::changedFlag(), 0);
}

using Marks = std::vector<std::int16_t>;
const Marks none{0, 0, 0, 0, 0};

// Item 2 is the first one marked in cursorStartsOnTheFirstMarked, so Space clears it and leaves
// item 3 alone. 'b' stops at BETA.GIF, index 1, before the lower-case bravo.gif. 'x' goes to
// XRAY.GIF and sets the mark without toggling, so a mark already there stays, whereas Space
// switches it each time. A letter that no item starts with costs one beep and leaves the cursor
// where it was.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkListKeys,
    ::testing::Values(
        ListCase{"spaceTogglesTheFirst", none, {keys::space}, {1, 0, 0, 0, 0}, 0},
        ListCase{"spaceTwiceUnmarks", none, {keys::space, keys::space}, none, 0},
        ListCase{"downMovesOn", none, {keys::down, keys::space}, {0, 1, 0, 0, 0}, 0},
        ListCase{"upOnTheFirstGoesToTheLast", none, {keys::up, keys::space}, {0, 0, 0, 0, 1}, 0},
        ListCase{"downOnTheLastGoesToTheFirst", none, {keys::up, keys::down, keys::space}, {1, 0, 0, 0, 0}, 0},
        ListCase{"cursorStartsOnTheFirstMarked", {0, 0, 1, 1, 0}, {keys::space}, {0, 0, 0, 1, 0}, 0},
        ListCase{"letterJumpsToTheFirstItemWithIt", none, {'b', keys::space}, {0, 1, 0, 0, 0}, 0},
        ListCase{"letterCaseIgnored", none, {keys::down, 'c', keys::space}, {0, 0, 0, 1, 0}, 0},
        ListCase{"letterWithoutItemBeepsAndStays", none, {keys::down, 'z', keys::space}, {0, 1, 0, 0, 0}, 1},
        ListCase{"xJumpsAndMarks", none, {'x'}, {0, 0, 0, 0, 1}, 0},
        ListCase{"xNeverUnmarks", {0, 0, 0, 0, 1}, {'X'}, {0, 0, 0, 0, 1}, 0},
        ListCase{"otherKeysBeep", none, {keys::left, keys::right, keys::home, keys::backspace}, none, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// No name here starts with X, so the cursor stays on the second item, where Down put it, and the
// mark is set there without a beep.
TEST_F(KitTest, XWithoutAnItemOfThatLetterMarksTheItemUnderTheCursor)
{
    kit::MarkItem items[] = {{0, "ONE.GIF"}, {0, "TWO.GIF"}, {0, nullptr}};
    FormElement elements[] = {markListAt(0, 2, 1, items), endOfElements()};
    terminal.pressKeys({keys::down, 'x', keys::esc});
    const int exitKeys[] = {keys::esc, 0};
    kit::runDialog(-1, -1, elements, 0, exitKeys, nullptr, " T ", nullptr);
    EXPECT_EQ(items[0].mark, 0);
    EXPECT_EQ(items[1].mark, 1);
    EXPECT_TRUE(terminal.tones().empty());
}

TEST_F(KitTest, ItemsShowTheirMarkAndOnlyTheFocusedItemIsHighlighted)
{
    kit::MarkItem items[] = {{1, "ALPHA.GIF"}, {0, "A_NAME_LONGER_THAN_TWELVE.GIF"}, {0, nullptr}};
    FormElement elements[] = {markListAt(0, 2, 1, items), endOfElements()};
    terminal.pressKeys({keys::down, keys::esc});
    const int exitKeys[] = {keys::esc, 0};
    kit::runDialog(-1, -1, elements, 0, exitKeys, nullptr, " T ", nullptr);
    // 17 columns of items from column 2: a window of 22 columns, 7 rows.
    const int top = 9;
    // Centred: (25 - 7) / 2 = 9 and (80 - 22) / 2 = 29.
    const int left = 29;
    const platform::ScreenFrame& start = terminal.frameAtInput(0);
    // Five cells for the mark and its gap plus twelve for the name make 17: a shorter name is
    // filled with blanks, a longer one cut.
    EXPECT_EQ(cellText(start, top + 2, left + 2, 17), "[X]  ALPHA.GIF   ");
    EXPECT_EQ(cellText(start, top + 3, left + 2, 17), "[ ]  A_NAME_LONGE");
    EXPECT_EQ(attributeAt(start, top + 2, left + 2), 0x70);
    EXPECT_EQ(attributeAt(start, top + 3, left + 2), 0x17);
    EXPECT_EQ(start.cursor.row, top + 2);
    // The text cursor stands between the brackets, on the mark itself.
    EXPECT_EQ(start.cursor.column, left + 3);
    EXPECT_EQ(attributeAt(terminal.frameAtInput(1), top + 2, left + 2), 0x17);
    EXPECT_EQ(attributeAt(terminal.frameAtInput(1), top + 3, left + 2), 0x70);
}

}  // namespace
}  // namespace kestrova::testing
