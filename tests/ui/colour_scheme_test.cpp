/*
 * Pins down the colours the kit keeps as shared state: those of the current window, those of
 * message windows, and the dialog table with its colour, monochrome and active rows. UiTest runs
 * setupScreen before each test, so each starts from the same values. setColourScheme then rewrites
 * them by scheme number, while an error or question box turns the message window colours cyan, and
 * a second set-up undoes that.
 */
#include <gtest/gtest.h>

#include "kit/colours.h"
#include "kit/message_window.h"
#include "kit/screen.h"
#include "platform/pc_keys.h"
#include "ui/message_boxes.h"
#include "ui/screen_setup.h"
#include "ui_fixture.h"

namespace kestrova::testing {
namespace {

using kit::ColourSet;
using kit::DialogColourRow;

const DialogColourRow startColourRow{0x17, 0x1F, 0x70, 0x1F, 0x17};
const DialogColourRow monochromeRow{0x07, 0x0F, 0x70, 0x0F, 0x07};

TEST_F(UiTest, StartColoursAfterSetUp)
{
    EXPECT_EQ(kit::currentWindowColours(), (ColourSet{.text = 0x07, .bright = 0x0F, .reverse = 0x70, .frame = 0x07}));
    EXPECT_EQ(kit::messageWindowColours(), (ColourSet{.text = 0x07, .bright = 0x0F, .reverse = 0x70, .frame = 0x07}));
    EXPECT_EQ(kit::dialogColourTable().colour, startColourRow);
    EXPECT_EQ(kit::dialogColourTable().monochrome, monochromeRow);
}

struct SchemeCase {
    int scheme;
    DialogColourRow colourRow;
    ColourSet currentWindow;
    ColourSet messageWindow;
};

void PrintTo(const SchemeCase& given, std::ostream* out) { *out << "scheme " << given.scheme; }

class ColourSchemes : public UiTest, public ::testing::WithParamInterface<SchemeCase> {};

TEST_P(ColourSchemes, WriteTheirFixedValues)
{
    ui::setColourScheme(GetParam().scheme);
    const kit::DialogColourTable& table = kit::dialogColourTable();
    EXPECT_EQ(table.colour, GetParam().colourRow);
    EXPECT_EQ(table.active, GetParam().colourRow);
    EXPECT_EQ(table.monochrome, monochromeRow);
    EXPECT_EQ(kit::currentWindowColours(), GetParam().currentWindow);
    EXPECT_EQ(kit::messageWindowColours(), GetParam().messageWindow);
}

constexpr ColourSet startColours{.text = 0x07, .bright = 0x0F, .reverse = 0x70, .frame = 0x07};

// Scheme 0 changes both windows, scheme 1 only the current one. Other numbers, here 2 and -1, are
// accepted and give the start colours throughout.
INSTANTIATE_TEST_SUITE_P(
    Schemes, ColourSchemes,
    ::testing::Values(SchemeCase{0,
                                 {0x17, 0x1F, 0x70, 0x1F, 0x17},
                                 {.text = 0x17, .bright = 0x1F, .reverse = 0x71, .frame = 0x17},
                                 {.text = 0x30, .bright = 0x37, .reverse = 0x70, .frame = 0x30}},
                      SchemeCase{1,
                                 {0x30, 0x30, 0x07, 0x30, 0x30},
                                 {.text = 0x30, .bright = 0x30, .reverse = 0x07, .frame = 0x30},
                                 startColours},
                      SchemeCase{2, startColourRow, startColours, startColours},
                      SchemeCase{-1, startColourRow, startColours, startColours}));

TEST_F(UiTest, SchemeOneThenZeroLeavesTheColourRowAsAtStart)
{
    // Set-up already leaves the row at the expected values, so scheme 1 has to change it to 0x30
    // and 0x07 first; otherwise the check would pass even if scheme 0 wrote nothing.
    ui::setColourScheme(1);
    ui::setColourScheme(0);
    EXPECT_EQ(kit::dialogColourTable().colour, startColourRow);
}

TEST_F(UiTest, OtherSchemeStillRefreshesTheActiveRow)
{
    // Values found in no scheme: the check below can pass only if setColourScheme writes the
    // active row even for a number without colours of its own.
    kit::dialogColourTable().active = {1, 2, 3, 4, 5};
    ui::setColourScheme(7);
    EXPECT_EQ(kit::dialogColourTable().active, startColourRow);
}

TEST_F(UiTest, ProgressWindowsTurnFromGreyToCyanAfterTheFirstBox)
{
    kit::WindowHandle progress =
        kit::openMessageWindow(-1, -1, kit::messageWindowColours().text, "Extracting photo '%s'...", "A.GIF");
    EXPECT_EQ(platform::attributeAt(terminal.lastFrame(), 12, 26), 0x07);
    EXPECT_EQ(platform::attributeAt(terminal.lastFrame(), 11, 24), 0x07);
    kit::closeMessageWindow(progress);

    terminal.pressKey(keys::esc);
    ui::showErrorBox("Unable to extract photo '%s'! Aborting.", "A.GIF");

    // The text colour is read afresh for this call, so it picks up the change made by the box.
    // A.GIF and B.GIF are equally long, which puts the same two cells inside both windows.
    progress = kit::openMessageWindow(-1, -1, kit::messageWindowColours().text, "Extracting photo '%s'...", "B.GIF");
    EXPECT_EQ(platform::attributeAt(terminal.lastFrame(), 12, 26), 0x30);
    EXPECT_EQ(platform::attributeAt(terminal.lastFrame(), 11, 24), 0x30);
    kit::closeMessageWindow(progress);
}

TEST_F(UiTest, QuestionBoxAlsoTurnsProgressWindowsCyan)
{
    terminal.pressKey(keys::esc);
    ui::askYesNo(1, "Abandon changes made?", " Warning ");
    EXPECT_EQ(kit::messageWindowColours().text, 0x30);
}

TEST_F(UiTest, SetUpAgainBringsTheStartColoursBack)
{
    // The box makes the message window colours differ from the start; without it the fixture's own
    // set-up would already satisfy the checks.
    terminal.pressKey(keys::esc);
    ui::showErrorBox("No photos to extract!");
    ui::setupScreen(25);
    EXPECT_EQ(kit::messageWindowColours(), startColours);
    EXPECT_EQ(kit::currentWindowColours(), startColours);
}

}  // namespace
}  // namespace kestrova::testing
