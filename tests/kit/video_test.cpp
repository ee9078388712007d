/*
 * Checks how the kit takes on a terminal, what it reports about the display, and how it gives the
 * terminal back. Wiring a terminal in, starting it and releasing it are separate steps, and
 * terminalShown is true only between a successful start and the release. The result of the start
 * decides the video mode and which row of dialog colours is active.
 */
#include <gtest/gtest.h>

#include "kit/colours.h"
#include "kit/screen.h"
#include "kit/terminal_link.h"
#include "kit/video.h"
#include "kit_fixture.h"

namespace kestrova::testing {
namespace {

// How the terminal answers when started, and the four values the kit must report for it.
struct StartCase {
    platform::TerminalStart start;
    int mode;
    std::uint8_t displayClass;
    std::uint8_t colourFlag;
    bool shown;
};

void PrintTo(const StartCase& given, std::ostream* out) { *out << "mode " << given.mode << " shown " << given.shown; }

class TerminalDisplay : public ::testing::TestWithParam<StartCase> {};

TEST_P(TerminalDisplay, DetectionFollowsWhatTheTerminalCanShow)
{
    platform::HeadlessTerminal terminal(GetParam().start);
    startKit(terminal);
    EXPECT_EQ(kit::videoMode(), GetParam().mode);
    EXPECT_EQ(kit::displayClass(), GetParam().displayClass);
    EXPECT_EQ(kit::colourDisplayFlag(), GetParam().colourFlag);
    EXPECT_EQ(kit::terminalShown(), GetParam().shown);
    // The terminal is asked once, however often the display is.
    EXPECT_EQ(kit::displayShowsColour(), GetParam().mode == kit::colourTextMode);
    // The display queries above, displayShowsColour included, answer from what was found at the
    // start.
    EXPECT_EQ(terminal.startCalls(), 1);
}

// A terminal without colour and no terminal at all look the same to callers: mode 7, class 0, no
// colour and nothing shown.
INSTANTIATE_TEST_SUITE_P(Starts, TerminalDisplay,
                         ::testing::Values(StartCase{platform::TerminalStart::ready, 3, 4, 1, true},
                                           StartCase{platform::TerminalStart::noColour, 7, 0, 0, false},
                                           StartCase{platform::TerminalStart::noTerminal, 7, 0, 0, false}));

TEST(TerminalLink, WiringATerminalInDoesNotStartIt)
{
    platform::HeadlessTerminal terminal;
    kit::useTerminal(terminal);
    EXPECT_EQ(terminal.startCalls(), 0);
    EXPECT_FALSE(kit::terminalShown());
}

// Detection overwrites colours set earlier, so a program has to choose its own after detectVideo,
// not before.
TEST_F(KitTest, DetectionPutsEveryColourBackToItsStartValue)
{
    kit::setCurrentWindowColours({0x17, 0x1F, 0x71, 0x17});
    kit::setMessageWindowColours({0x30, 0x37, 0x70, 0x30});
    kit::dialogColourTable().colour = {0x30, 0x30, 0x07, 0x30, 0x30};
    kit::detectVideo();
    EXPECT_EQ(kit::currentWindowColours(), kit::startWindowColours);
    EXPECT_EQ(kit::messageWindowColours(), kit::startMessageColours);
    EXPECT_EQ(kit::dialogColourTable().colour, (kit::DialogColourRow{0x17, 0x1F, 0x70, 0x1F, 0x17}));
    EXPECT_EQ(kit::dialogColourTable().monochrome, (kit::DialogColourRow{0x07, 0x0F, 0x70, 0x0F, 0x07}));
}

// The active row is a copy, so an edit to the colour or monochrome row takes effect only after a
// refresh. The two rows share no value, so a copy of the wrong one cannot pass.
TEST(DialogColours, RefreshCopiesTheRowOfTheDisplayIntoTheActiveRow)
{
    for (const auto start : {platform::TerminalStart::ready, platform::TerminalStart::noColour}) {
        platform::HeadlessTerminal terminal(start);
        startKit(terminal);
        kit::DialogColourTable& table = kit::dialogColourTable();
        table.colour = {1, 2, 3, 4, 5};
        table.monochrome = {6, 7, 8, 9, 10};
        kit::refreshDialogColours();
        EXPECT_EQ(table.active, start == platform::TerminalStart::ready ? table.colour : table.monochrome);
    }
}

// Release has to stop the terminal itself and also clear the kit's own record that one is shown.
TEST(TerminalLink, ReleaseGivesTheTerminalBack)
{
    platform::HeadlessTerminal terminal;
    startKit(terminal);
    EXPECT_TRUE(terminal.running());
    kit::releaseTerminal();
    EXPECT_FALSE(terminal.running());
    EXPECT_FALSE(kit::terminalShown());
}

}  // namespace
}  // namespace kestrova::testing
