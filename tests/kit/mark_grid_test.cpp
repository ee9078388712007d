// The mark grid: ten items in rows of four, two rows a page, so that the
// third row (items 8 and 9) is a page of its own.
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

constexpr std::int16_t columnStarts[] = {0, 20, 39, 57};
const char* const names[] = {"ALPHA.GIF", "BRAVO.GIF", "CHARLIE.GIF", "DELTA.GIF", "ECHO.GIF",
                             "FOXTROT.GIF", "GOLF.GIF", "HOTEL.GIF", "INDIA.GIF", "ASH.GIF"};
constexpr int itemCount = 10;
const int exitKeys[] = {keys::esc, 0};

// A row of the grid: 74 columns from the first mark box to the last name's end.
std::string padded(std::string text)
{
    text.resize(74, ' ');
    return text;
}

// The grid's items and what it told of its changes.
struct GridUnderTest {
    GridUnderTest()
    {
        for (int index = 0; index < itemCount; ++index)
            items[index] = {0, names[index]};
        grid.items = items;
        grid.columnStarts = columnStarts;
        grid.pageRows = 2;
        grid.changed = kit::BoundRoutine<void(int)>::calling<&GridUnderTest::changed>(*this);
    }
    GridUnderTest(const GridUnderTest&) = delete;

    void changed(int item) { told.push_back(item); }
    std::vector<std::int16_t> marks() const
    {
        std::vector<std::int16_t> marks;
        for (int index = 0; index < itemCount; ++index)
            marks.push_back(items[index].mark);
        return marks;
    }
    // Runs a dialog of the grid alone over the keys, then Esc.
    void run(platform::HeadlessTerminal& terminal, const std::vector<int>& keys)
    {
        for (int key : keys)
            terminal.pressKey(key);
        terminal.pressKey(keys::esc);
        FormElement elements[] = {markGridAt(0, 2, 1, &grid), endOfElements()};
        kit::runDialog(-1, -1, elements, 0, exitKeys, nullptr, " T ", nullptr);
    }

    kit::MarkItem items[itemCount + 1] = {};
    kit::MarkGrid grid;
    std::vector<int> told;
};

struct GridCase {
    const char* name;
    std::vector<int> keys;  // Esc follows
    std::vector<int> told;  // the cursor after each change
    std::size_t beeps = 0;
};

void PrintTo(const GridCase& given, std::ostream* out) { *out << given.name; }

class MarkGridKeys : public KitTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(MarkGridKeys, MoveTheCursor)
{
    const GridCase& given = GetParam();
    GridUnderTest grid;
    grid.run(terminal, given.keys);
    EXPECT_EQ(grid.told, given.told);
    EXPECT_EQ(terminal.tones().size(), given.beeps);
    EXPECT_EQ(grid.marks(), std::vector<std::int16_t>(itemCount, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarkGridKeys,
    ::testing::Values(
        GridCase{"rightAndLeftGoByItemAcrossRowsAndWrap",
                 {keys::right, keys::right, keys::right, keys::right, keys::left, keys::left, keys::left, keys::left,
                  keys::left},
                 {1, 2, 3, 4, 3, 2, 1, 0, 9}},
        GridCase{"downGoesByRowAndWrapsToTheColumnsTop", {keys::down, keys::down, keys::down}, {4, 8, 0}},
        GridCase{"downInAColumnThatEndsEarlier", {keys::right, keys::right, keys::down, keys::down}, {1, 2, 6, 2}},
        GridCase{"upFromTheTopGoesToTheColumnsLast", {keys::up, keys::right, keys::up, keys::right, keys::up},
                 {8, 9, 5, 6, 2}},
        GridCase{"pageDownByAPageThenToTheLast", {keys::right, keys::pageDown, keys::pageDown}, {1, 9, 9}},
        GridCase{"pageUpByAPageThenToTheFirst", {keys::end, keys::pageUp, keys::pageUp}, {9, 1, 0}},
        GridCase{"homeAndEnd", {keys::end, keys::home}, {9, 0}},
        GridCase{"aLetterGoesToTheNextItemWithItAndRoundAgain", {'a', 'A', 'd', 'a'}, {9, 0, 3, 9}},
        GridCase{"xIsALetterLikeAnyOther", {'x', 'h'}, {7}, 1},
        GridCase{"keysTheGridDoesNotUseBeep", {keys::insert, keys::backspace, keys::functionKey(5)}, {}, 3},
        GridCase{"focusKeysGoToTheRunnerAndBack", {keys::tab, keys::shiftTab, keys::enter, keys::right}, {1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KitTest, SpaceTogglesTheMarkUnderTheCursorAndTellsOfIt)
{
    GridUnderTest grid;
    grid.run(terminal, {keys::space, keys::end, keys::space, keys::space, keys::space});
    std::vector<std::int16_t> expected(itemCount, 0);
    expected[0] = 1;
    expected[9] = 1;
    EXPECT_EQ(grid.marks(), expected);
    EXPECT_EQ(grid.told, (std::vector<int>{0, 9, 9, 9, 9}));
}

// A window of the grid's two rows: from row 2 to 3 of it, 79 columns wide
// for its 74 columns of items, so at (25 - 7) / 2 = 9 and (80 - 79) / 2 = 0.
TEST_F(KitTest, TheGridShowsThePageThatHoldsTheCursor)
{
    GridUnderTest grid;
    grid.items[5].mark = 1;
    grid.run(terminal, {keys::right, keys::pageDown});
    const int top = 9 + 2;
    const int left = 0 + 2;
    const platform::ScreenFrame& first = terminal.frameAtInput(0);
    EXPECT_EQ(cellText(first, top, left, 74),
              padded("[ ]  ALPHA.GIF      [ ]  BRAVO.GIF     [ ]  CHARLIE.GIF  [ ]  DELTA.GIF"));
    EXPECT_EQ(cellText(first, top + 1, left, 74),
              padded("[ ]  ECHO.GIF       [X]  FOXTROT.GIF   [ ]  GOLF.GIF     [ ]  HOTEL.GIF"));
    EXPECT_EQ(attributeAt(first, top, left), 0x70);
    EXPECT_EQ(attributeAt(first, top, left + 20), 0x17);
    EXPECT_EQ(first.cursor.row, top);
    EXPECT_EQ(first.cursor.column, left + 1);
    EXPECT_EQ(attributeAt(terminal.frameAtInput(1), top, left + 20), 0x70);
    EXPECT_EQ(terminal.frameAtInput(1).cursor.column, left + 21);

    // Item 9 is on the last page, alone with item 8: what stood there before is gone.
    const platform::ScreenFrame& last = terminal.frameAtInput(2);
    EXPECT_EQ(cellText(last, top, left, 74),
              padded("[ ]  INDIA.GIF      [ ]  ASH.GIF"));
    EXPECT_EQ(cellText(last, top + 1, left, 74), std::string(74, ' '));
    EXPECT_EQ(attributeAt(last, top, left + 20), 0x70);
    EXPECT_EQ(last.cursor.row, top);
    EXPECT_EQ(last.cursor.column, left + 21);
    // The window keeps its size from page to page.
    EXPECT_EQ(cellText(last, 9, 0, 1), cellText(first, 9, 0, 1));
    EXPECT_EQ(cellText(last, 15, 0, 79), cellText(first, 15, 0, 79));
}

// Fewer items than a page: the grid takes only the rows they need.
TEST_F(KitTest, AGridOfOneRowTakesOneRow)
{
    GridUnderTest grid;
    grid.items[3] = {};
    grid.run(terminal, {});
    // Rows 0 to 2 and the hint line's two: a window of 6 rows at (25 - 6) / 2.
    const platform::ScreenFrame& frame = terminal.frameAtInput(0);
    EXPECT_EQ(cellText(frame, 9, 0, 1), "\xC9");
    EXPECT_EQ(cellText(frame, 14, 0, 1), "\xC8");
}

class MarkGridClicks : public KitWithMouseTest {};

// A click moves the cursor to the item of the page shown, and keeps its mark;
// one beside the items does nothing.
TEST_F(MarkGridClicks, MoveTheCursorOnThePageShown)
{
    GridUnderTest grid;
    const int top = 9 + 2;
    terminal.pressKey(keys::pageDown);
    terminal.click(top, 2 + 20);      // ASH.GIF
    terminal.click(top, 2 + 39);      // nothing there on this page
    terminal.click(top + 1, 2 + 20);  // nor on its second row
    terminal.pressKey(keys::pageUp);
    terminal.click(top + 1, 2 + 57 + 16);  // HOTEL.GIF's last column
    grid.run(terminal, {});
    EXPECT_EQ(grid.told, (std::vector<int>{8, 9, 1, 7}));
    EXPECT_EQ(grid.marks(), std::vector<std::int16_t>(itemCount, 0));
}

}  // namespace
}  // namespace kestrova::testing
