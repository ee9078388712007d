/*
 * Opens error and question boxes on a headless terminal and checks that what the opener had set,
 * from the changed flag to the click regions, is the same once the box has closed. Keys and clicks
 * are queued before the call because a box reads its input inside it. Key translation and the hint
 * line option have tests of their own, since a box can leave them changed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kit/colours.h"
#include "kit/dialog_runner.h"
#include "kit/keyboard.h"
#include "kit/mouse.h"
#include "kit/options.h"
#include "kit/windows.h"
#include "support/faulty_file_services.h"
#include "ui/message_boxes.h"
#include "ui_fixture.h"

namespace kestrova::testing {
namespace {

int swallowingHook(int) { return 1; }
int identityTranslation(int key) { return key; }
constexpr kit::KeyHook swallowing = kit::KeyHook::calling<swallowingHook>();
constexpr kit::KeyTranslation identity = kit::KeyTranslation::calling<identityTranslation>();

// The state a dialog that opens a box has: its own window active above
// another one, edits counted, a key hook, an extra option.
class StateAroundABox : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        outer = kit::openWindow({2, 2, 10, 40}, {0x17, 0x1F, 0x70, 0x17}, kit::FrameStyle::twin);
        kit::openWindow({4, 4, 5, 20}, {0x17, 0x1F, 0x70, 0x17}, kit::FrameStyle::twin);
        // The other window was opened last, so the active window is not the newest one; a box that
        // simply went back to the newest would fail the check.
        ASSERT_TRUE(kit::activateWindow(outer));
        kit::setChangedFlag(3);
        ASSERT_TRUE(kit::setKeyHook('x', swallowing));
        kit::setOptions(kit::option::pointerToDialog | 0x0001);
    }

    void expectStateKept()
    {
        EXPECT_EQ(kit::changedFlag(), 3);
        EXPECT_EQ(kit::activeWindow(), outer);
        EXPECT_EQ(kit::keyHookFor('x'), swallowing);
        EXPECT_EQ(kit::options(), kit::option::pointerToDialog | 0x0001);
    }

    kit::WindowHandle outer = kit::baseWindow;
};

TEST_F(StateAroundABox, ErrorBoxKeepsTheOpenersState)
{
    // The hook is put aside in the box: 'x' reaches the button and beeps.
    terminal.pressKeys({'x', keys::esc});
    ui::showErrorBox("Something failed");
    expectStateKept();
    EXPECT_EQ(terminal.tones().size(), 2u);  // the error tone and one beep
}

TEST_F(StateAroundABox, QuestionBoxKeepsTheOpenersStateAndRemovesItsTranslation)
{
    // 'x' is no answer and gives the one beep; 'y' ends the box and comes back as 'Y'. This box
    // has no opening tone, hence one tone against two for the error box.
    terminal.pressKeys({'x', 'y'});
    EXPECT_EQ(ui::askYesNo(1, "Really?", " Q "), 'Y');
    expectStateKept();
    EXPECT_EQ(kit::keyTranslation(), nullptr);
    EXPECT_EQ(terminal.tones().size(), 1u);
}

TEST_F(StateAroundABox, QuestionBoxLeavesNoTranslationEvenWhenOneWasInstalled)
{
    kit::setKeyTranslation(identity);
    terminal.pressKey(keys::esc);
    ui::askYesNo(0, "Really?", " Q ");
    EXPECT_EQ(kit::keyTranslation(), nullptr);
}

TEST_F(StateAroundABox, ErrorBoxLeavesAnInstalledTranslationAlone)
{
    kit::setKeyTranslation(identity);
    terminal.pressKey(keys::esc);
    ui::showErrorBox("Something failed");
    EXPECT_EQ(kit::keyTranslation(), identity);
    kit::setKeyTranslation(nullptr);
}

TEST_F(StateAroundABox, HintLineOptionIsClearAfterwardsWhateverItWas)
{
    // Replaces the whole option word, so the fixture's 0x0001 is gone too and only pointerToDialog
    // is left to expect.
    kit::setOptions(kit::option::pointerToDialog | kit::option::noHintLine);
    terminal.pressKey(keys::esc);
    ui::showErrorBox("Something failed");
    EXPECT_EQ(kit::options(), kit::option::pointerToDialog);
}

TEST_F(UiWithMouseTest, BoxesPutTheOpenersClickRegionsAsideAndBack)
{
    const int owner = 0;
    // Rows 0 to 24 and columns 0 to 79 cover the whole screen, so the clicks meant for the buttons
    // lie in this region as well.
    kit::addClickRegion({0, 0, 24, 79, &owner, 7});
    // Has to be a copy: a reference to the live list would be compared with itself and the check
    // could not fail.
    const std::vector<kit::ClickRegion> before = kit::clickRegions();
    ASSERT_EQ(before.size(), 1u);
    // A click on the opener's region does nothing in the box; one on " Ok " ends it.
    terminal.click(1, 1);
    terminal.click(12, 36);
    ui::showErrorBox("No photos to extract!");
    EXPECT_EQ(kit::clickRegions(), before);
    terminal.click(1, 1);
    terminal.click(12, 35);
    EXPECT_EQ(ui::askYesNo(0, "Abandon changes made?", " Warning "), 'Y');
    EXPECT_EQ(kit::clickRegions(), before);
}

TEST_F(UiTest, WithoutMemoryTheErrorBoxClosesAtOnceAndTheQuestionAnswersEsc)
{
    RefusingHeap heap;
    // Set-up has already run by now, so the refusal meets only the calls below. No key is queued,
    // and inputsRead staying 0 shows that none of them waited for one.
    heap.refuseEverything();
    platform::ScopedHeap refusing(heap);
    ui::showErrorBox("No photos to extract!");
    EXPECT_EQ(ui::askYesNo(1, "Abandon changes made?", " Warning "), 27);
    kit::setChangedFlag(1);
    EXPECT_EQ(ui::abandonChangesGuard(nullptr, 0, keys::esc), -3);
    EXPECT_EQ(terminal.inputsRead(), 0u);
}

}  // namespace
}  // namespace kestrova::testing
