/*
 * Checks the headless terminal that the other kit tests rely on: input comes back in script order,
 * and presented frames and tones are kept for later questions. Reading past the end of the script
 * must end the process, as a dialog waiting for a key would otherwise hang the test run.
 */
#include <gtest/gtest.h>

#include "platform/headless/headless_terminal.h"

namespace kestrova::testing {
namespace {

using platform::HeadlessTerminal;

TEST(HeadlessTerminalDeathTest, ScriptThatRunsOutEndsTheProcessAtOnce)
{
    // The block runs in a child process; its first read takes 'a' and the second finds nothing.
    EXPECT_DEATH(
        {
            HeadlessTerminal terminal;
            terminal.pressKey('a');
            terminal.readInput();
            terminal.readInput();
        },
        "headless terminal: script ran out of input");
}

TEST(HeadlessTerminal, PlaysItsScriptAndKeepsWhatWasShown)
{
    HeadlessTerminal terminal(platform::TerminalStart::ready, true);
    EXPECT_EQ(terminal.start(), platform::TerminalStart::ready);
    terminal.pressKey(13);
    terminal.click(4, 5);
    platform::ScreenFrame frame;
    frame.rows = 2;
    frame.columns = 3;
    // Cells are stored row by row, so row 1 is "def". Asking for five cells from column 1 stops at
    // the row's end with "bc", and an attribute outside the frame is 0.
    frame.cells = {{'a', 0x07}, {'b', 0x1F}, {'c', 0x07}, {'d', 0x07}, {'e', 0x30}, {'f', 0x07}};
    terminal.present(frame);
    terminal.tone(1000, 3);

    const platform::InputEvent key = terminal.readInput();
    EXPECT_EQ(key.kind, platform::InputKind::key);
    EXPECT_EQ(key.key, 13);
    const platform::InputEvent click = terminal.readInput();
    EXPECT_EQ(click.kind, platform::InputKind::click);
    EXPECT_EQ(click.row, 4);
    EXPECT_EQ(click.column, 5);

    EXPECT_EQ(platform::rowText(terminal.frameAtInput(0), 1), "def");
    EXPECT_EQ(platform::cellText(terminal.lastFrame(), 0, 1, 5), "bc");
    EXPECT_EQ(platform::attributeAt(terminal.lastFrame(), 1, 1), 0x30);
    EXPECT_EQ(platform::attributeAt(terminal.lastFrame(), 2, 0), 0);
    EXPECT_EQ(terminal.tones(), (std::vector<platform::ToneRecord>{{1000, 3, 1}}));
    EXPECT_TRUE(terminal.hasMouse());
    terminal.stop();
    EXPECT_FALSE(terminal.running());
}

}  // namespace
}  // namespace kestrova::testing
