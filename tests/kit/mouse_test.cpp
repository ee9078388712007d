/*
 * Feeds clicks and keys to a headless terminal that reports a mouse, and checks how a running
 * dialog turns a click into focus, cursor or button actions. A recording exit handler notes each
 * key with the element focused at that moment. The remaining tests work on the kit directly:
 * saving and restoring click regions, and the VMOUSE setting, which is read during startKit and so
 * must be set before it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "form_builders.h"
#include "kit/dialog_runner.h"
#include "kit/keyboard.h"
#include "kit/mouse.h"
#include "kit/windows.h"
#include "kit_fixture.h"

namespace kestrova::testing {
namespace {

std::vector<int> keysSeen;
std::vector<int> focusSeen;

// Answers letKeyAct each time, so the dialog behaves as it would without interference.
int recordingHandler(FormElement*, int focused, int key)
{
    keysSeen.push_back(key);
    focusSeen.push_back(focused);
    return kit::letKeyAct;
}

constexpr kit::ExitHandler recording = kit::ExitHandler::calling<recordingHandler>();

// Name field at row 2, a list at rows 4 to 6, a button at row 2, a static
// text at row 8; the window is 12 rows by 39 columns from row 6, column 20.
class ClickedDialog : public KitWithMouseTest {
protected:
    void SetUp() override
    {
        KitWithMouseTest::SetUp();
        keysSeen.clear();
        focusSeen.clear();
    }

    std::optional<int> run() { return kit::runDialog(-1, -1, elements, 0, exitKeys, nullptr, " T ", recording); }

    // The centred window starts at (25 - 12) / 2 = 6 and (80 - 39) / 2 = 20. Clicks use screen
    // positions, so these are added to an element's row and column.
    static constexpr int top = 6;
    static constexpr int left = 20;
    char name[16] = "ABCDEF";
    kit::MarkItem items[4] = {{0, "ONE.GIF"}, {1, "TWO.GIF"}, {0, "THREE.GIF"}, {0, nullptr}};
    kit::ButtonDef ok{"Ok", 2, 0x70, 0x74, keys::altO};
    FormElement elements[5] = {textEntryAt(0, 2, 10, name, 8), markListAt(1, 4, 1, items), buttonAt(2, 2, 30, &ok),
                               staticTextAt(3, 8, 2, "Static"), endOfElements()};
    const int exitKeys[3] = {keys::esc, keys::altO, 0};
};

// Row 6 of the window is the third item of the list that starts at row 4. The handler gets the
// click while the name field still has the focus, and the focus moves afterwards.
TEST_F(ClickedDialog, ClickOnAListItemFocusesTheListAndMovesItsCursorWithoutMarking)
{
    terminal.click(top + 6, left + 5);
    terminal.pressKeys({keys::space, keys::esc});
    run();
    EXPECT_EQ(keysSeen, (std::vector<int>{keys::mouseClick, keys::esc}));
    EXPECT_EQ(focusSeen, (std::vector<int>{0, 1}));
    EXPECT_EQ(items[0].mark, 0);
    EXPECT_EQ(items[1].mark, 1);
    EXPECT_EQ(items[2].mark, 1);  // Space hit the clicked item
}

// One click gives two calls: the click itself with the old focus, then the button's hotkey with
// the button focused. Alt-O is exit key 1.
TEST_F(ClickedDialog, ClickOnAButtonActsAsTheButton)
{
    terminal.click(top + 2, left + 33);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(keysSeen, (std::vector<int>{keys::mouseClick, keys::altO}));
    EXPECT_EQ(focusSeen, (std::vector<int>{0, 2}));
}

// The text starts at column 11, so column 14 is its fourth character, and X overwrites D. The
// focus does not change, and the handler is not asked about the click.
TEST_F(ClickedDialog, ClickInTheFocusedFieldMovesItsCursorOnly)
{
    terminal.click(top + 2, left + 14);
    terminal.pressKeys({'X', keys::esc});
    run();
    EXPECT_STREQ(name, "ABCXEF");
    EXPECT_EQ(keysSeen, (std::vector<int>{keys::esc}));
}

// Ignored clicks do not beep either, unlike keys that no element uses.
TEST_F(ClickedDialog, ClicksOutsideElementsAndOnStaticTextAreIgnored)
{
    terminal.click(0, 0);
    terminal.click(top + 8, left + 3);
    terminal.pressKey(keys::esc);
    run();
    EXPECT_EQ(keysSeen, (std::vector<int>{keys::esc}));
    EXPECT_TRUE(terminal.tones().empty());
}

TEST_F(ClickedDialog, RegionsLastOnlyWhileTheDialogRuns)
{
    terminal.pressKey(keys::esc);
    run();
    EXPECT_TRUE(kit::clickRegions().empty());
}

// The owner only supplies an address for the region.
TEST_F(KitWithMouseTest, SavedRegionsComeBackAndAreGoneMeanwhile)
{
    const int owner = 0;
    kit::addClickRegion({1, 1, 2, 2, &owner, 0});
    const kit::ClickRegionList saved = kit::saveAndClearClickRegions();
    EXPECT_TRUE(kit::clickRegions().empty());
    kit::restoreClickRegions(saved);
    EXPECT_EQ(kit::clickRegions(), saved.regions);
    // Guards against the comparison above passing with two empty lists.
    EXPECT_EQ(saved.regions.size(), 1u);
}

// The driver still counts as present, but the mouse is not in use, so readKey passes over the
// click and returns the letter.
TEST(MouseSetUp, VmouseNoMeansKeyboardOnlyAndClicksAreNotRead)
{
    ::setenv("VMOUSE", "NO", 1);
    platform::HeadlessTerminal terminal(platform::TerminalStart::ready, true);
    startKit(terminal);
    ::unsetenv("VMOUSE");
    EXPECT_TRUE(kit::mouseDriverPresent());
    EXPECT_FALSE(kit::mouseInUse());
    terminal.click(3, 3);
    terminal.pressKey('a');
    EXPECT_EQ(kit::readKey(), 'a');
}

// The comparison is case-sensitive: lower-case no leaves the mouse in use. The click is read as a
// key, and lastClick gives its row and column.
TEST(MouseSetUp, OnlyExactlyNoRefusesTheMouse)
{
    ::setenv("VMOUSE", "no", 1);
    platform::HeadlessTerminal terminal(platform::TerminalStart::ready, true);
    startKit(terminal);
    ::unsetenv("VMOUSE");
    EXPECT_TRUE(kit::mouseInUse());
    terminal.click(3, 4);
    EXPECT_EQ(kit::readKey(), keys::mouseClick);
    EXPECT_EQ(kit::lastClick(), (kit::ScreenPoint{3, 4}));
    kit::shutDownMouse();
    EXPECT_FALSE(kit::mouseInUse());
}

// Adding a region without a mouse in use does nothing, so there is nothing to save.
TEST_F(KitTest, WithoutAMouseRegionsAreNeitherSavedNorKept)
{
    const int owner = 0;
    kit::addClickRegion({1, 1, 2, 2, &owner, 0});
    EXPECT_TRUE(kit::clickRegions().empty());
    EXPECT_TRUE(kit::saveAndClearClickRegions().regions.empty());
}

}  // namespace
}  // namespace kestrova::testing
