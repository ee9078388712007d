/*
 * Runs setupScreen on headless terminals that differ in start result and mouse, and checks the
 * screen size, display class, options, cursor and mouse use that follow. Tests on the fixture call
 * it a second time, over a screen already in use. The mouse cases and the one without colours
 * build their own terminal instead, because the fixture has already set up a ready one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "kit/mouse.h"
#include "kit/options.h"
#include "kit/screen.h"
#include "kit/video.h"
#include "kit/windows.h"
#include "ui/screen_setup.h"
#include "ui_fixture.h"

namespace kestrova::testing {
namespace {

struct MouseCase {
    // Also becomes the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    platform::TerminalStart start;
    bool terminalMouse;
    const char* vmouse;  // null: not set
    bool inUse;
};

void PrintTo(const MouseCase& given, std::ostream* out) { *out << given.name; }

class SetupMouse : public ::testing::TestWithParam<MouseCase> {};

TEST_P(SetupMouse, IsInUseWhenTheTerminalShowsOneAndTheUserDoesNotRefuseIt)
{
    // Settled before set-up runs, and removed when the case gives none, so that a value in the
    // caller's environment cannot decide the result.
    if (GetParam().vmouse)
        ::setenv("VMOUSE", GetParam().vmouse, 1);
    else
        ::unsetenv("VMOUSE");
    platform::HeadlessTerminal terminal(GetParam().start, GetParam().terminalMouse);
    kit::useTerminal(terminal);
    ui::setupScreen(25);
    ::unsetenv("VMOUSE");
    // VMOUSE is already gone here, so the "NO" case passes only if set-up itself settled the
    // answer.
    EXPECT_EQ(kit::mouseInUse(), GetParam().inUse);
}

// The three refusals each change one condition of "reported", so each shows that this condition
// alone is enough.
INSTANTIATE_TEST_SUITE_P(
    Terminals, SetupMouse,
    ::testing::Values(MouseCase{"reported", platform::TerminalStart::ready, true, nullptr, true},
                      MouseCase{"refusedByVmouse", platform::TerminalStart::ready, true, "NO", false},
                      MouseCase{"notReported", platform::TerminalStart::ready, false, nullptr, false},
                      MouseCase{"terminalNotShown", platform::TerminalStart::noColour, true, nullptr, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, SetUpLeavesOnlyThePointerToDialogOption)
{
    // Every one of the low sixteen bits is set first, so set-up has to clear the others and not
    // merely add its own.
    kit::setOptions(0xFFFF);
    ui::setupScreen(25);
    EXPECT_EQ(kit::options(), 0x2000);
}

TEST_F(UiTest, SetUpDrawsOnTheLinesAsked)
{
    ui::setupScreen(43);
    EXPECT_EQ(kit::screen().rows(), 43);
    // The last two numbers are counts of rows and columns, not the last row and column.
    EXPECT_EQ(kit::windowPlace(kit::baseWindow), (kit::WindowPlace{0, 0, 43, 80}));
    EXPECT_EQ(kit::displayClass(), 4);
}

TEST_F(UiTest, ColourTerminalGivesAVgaTextScreen)
{
    EXPECT_EQ(kit::displayClass(), 4);
    EXPECT_EQ(kit::colourDisplayFlag(), 1);
    EXPECT_EQ(kit::videoMode(), 3);
    EXPECT_EQ(kit::screen().rows(), 25);
    EXPECT_EQ(kit::screen().columns(), 80);
    EXPECT_FALSE(kit::cursor().shown);
    EXPECT_EQ(kit::options(), 0x2000);
    EXPECT_TRUE(terminal.running());
}

TEST(SetupOnATerminalWithoutColours, GivesTheMonochromeClass)
{
    platform::HeadlessTerminal terminal(platform::TerminalStart::noColour);
    kit::useTerminal(terminal);
    ui::setupScreen(25);
    EXPECT_EQ(kit::displayClass(), 0);
    EXPECT_EQ(kit::colourDisplayFlag(), 0);
    EXPECT_EQ(kit::videoMode(), 7);
    // No frame is sent to a terminal that did not start.
    EXPECT_TRUE(terminal.frames().empty());
}

TEST_F(UiTest, SecondSetUpLeavesAClearedScreenWithTheCursorHidden)
{
    // Leaves text, a colour and a visible cursor behind, so that the second set-up has something
    // to clear.
    kit::writeText(3, 3, "left over", 0x1F);
    kit::showCursor();
    ui::setupScreen(25);
    EXPECT_EQ(kit::screen().at(3, 3), (platform::ScreenCell{' ', 0x07}));
    EXPECT_FALSE(kit::cursor().shown);
    // The second set-up goes on with the running terminal and does not start it again.
    EXPECT_EQ(terminal.startCalls(), 1);
}

}  // namespace
}  // namespace kestrova::testing
