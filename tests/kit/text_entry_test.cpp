/*
 * Runs small dialogs against scripted keys and checks what text entries do to the caller's buffer,
 * the changed flag, the beeps and the screen. The keys are queued before runDialog, which reads
 * them until an exit key ends it, so a script has to finish with Esc. Most behaviour is covered by
 * one table of cases; two further tests look at the focused field's colours and cursor and at a
 * field that is drawn without taking part.
 */
#include <gtest/gtest.h>

#include <cstring>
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

// One editing script: the text and field it starts from, the keys, and the buffer, changed flag
// and number of beeps it must leave.
struct EntryCase {
    const char* name;
    const char* initial;
    std::uint16_t flags;
    std::int16_t width;
    std::vector<int> keys;  // Esc follows
    const char* expected;
    std::uint16_t changed;
    std::size_t beeps;
};

// Lets gtest name a failing case instead of dumping the bytes of the struct.
void PrintTo(const EntryCase& given, std::ostream* out) { *out << given.name; }

class TextEntryKeys : public KitTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(TextEntryKeys, EditTheBufferInPlace)
{
    const EntryCase& given = GetParam();
    // The entry edits this array directly, so it must hold the field's width and a closing zero;
    // the widest field in the table is 8.
    char buffer[32] = {};
    std::strcpy(buffer, given.initial);
    FormElement elements[] = {textEntryAt(0, 2, 10, buffer, given.width, given.flags), endOfElements()};
    for (int key : given.keys)
        terminal.pressKey(key);
    terminal.pressKey(keys::esc);
    // The list of exit keys ends with a zero.
    const int exitKeys[] = {keys::esc, 0};
    // Centred by the two -1 values, with the focus starting at element 0, the text entry.
    kit::runDialog(-1, -1, elements, 0, exitKeys, nullptr, " T ", nullptr);
    EXPECT_STREQ(buffer, given.expected);
    EXPECT_EQ(kit::changedFlag(), given.changed);
    EXPECT_EQ(terminal.tones().size(), given.beeps);
}

// Both flags together, as a file name field uses them: letters are raised, and characters outside
// the allowed set are refused with a beep.
constexpr std::uint16_t fileName = elementFlags::upperCase | elementFlags::fileNameCharacters;

// A field starts in overwrite mode with the cursor on its first character, so 'J' turns HELLO into
// JELLO. In fileNameCharactersOnly six of the 13 keys are taken and seven beep. Ctrl-Right goes
// from column 0 of "AB CD" to column 3, where 'X' replaces the 'C'. The changed flag records
// handled keys, not a different text: Left alone sets it, and so does Backspace at the start,
// while refused characters alone do not. Trimming trailing spaces on leaving does not set it
// either.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextEntryKeys,
    ::testing::Values(
        EntryCase{"typesIntoAnEmptyField", "", 0, 8, {'a', 'b', 'c'}, "abc", 1, 0},
        EntryCase{"startsAtTheStartInOverwriteMode", "HELLO", 0, 8, {'J'}, "JELLO", 1, 0},
        EntryCase{"insertModeShiftsTheRest", "HELLO", 0, 8, {keys::insert, 'J'}, "JHELLO", 1, 0},
        EntryCase{"insertTogglesBack", "HELLO", 0, 8, {keys::insert, keys::insert, 'J'}, "JELLO", 1, 0},
        EntryCase{"upperCaseFlagConvertsAsTyped", "", elementFlags::upperCase, 8, {'a', 'B', 'c'}, "ABC", 1, 0},
        EntryCase{"fileNameCharactersOnly",
                  "",
                  fileName,
                  8,
                  {'a', ' ', '*', '/', '\\', ':', '?', '"', '1', '!', '~', '`', '{'},
                  "A1!~`{",
                  1,
                  7},
        EntryCase{"refusedCharactersAloneLeaveNoChange", "", fileName, 8, {' ', '*'}, "", 0, 2},
        EntryCase{"fullFieldRefusesInOverwrite", "", 0, 3, {'a', 'b', 'c', 'd'}, "abc", 1, 1},
        EntryCase{"fullFieldRefusesInInsert", "abc", 0, 3, {keys::insert, 'x'}, "abc", 1, 1},
        EntryCase{"backspaceDeletesLeftOfTheCursor", "HELLO", 0, 8, {keys::end, keys::backspace}, "HELL", 1, 0},
        EntryCase{"backspaceAtTheStartDoesNothing", "HELLO", 0, 8, {keys::backspace}, "HELLO", 1, 0},
        EntryCase{"deleteRemovesUnderTheCursor", "HELLO", 0, 8, {keys::del}, "ELLO", 1, 0},
        EntryCase{"rightLeftMoveTheCursor", "HELLO", 0, 8, {keys::right, keys::right, keys::left, 'X'}, "HXLLO", 1, 0},
        EntryCase{"rightStopsAtTheTextEnd", "AB", 0, 8, {keys::right, keys::right, keys::right, 'C'}, "ABC", 1, 0},
        EntryCase{"homeAndEnd", "HELLO", 0, 8, {keys::end, 'S', keys::home, 'J'}, "JELLOS", 1, 0},
        EntryCase{"ctrlEndClearsToTheFieldEnd", "HELLO", 0, 8, {keys::right, keys::right, keys::ctrlEnd}, "HE", 1, 0},
        EntryCase{"ctrlRightToTheNextWord", "AB CD", 0, 8, {keys::ctrlRight, 'X'}, "AB XD", 1, 0},
        EntryCase{"ctrlLeftToThePreviousWord", "AB CD", 0, 8, {keys::end, keys::ctrlLeft, 'X'}, "AB XD", 1, 0},
        EntryCase{"cursorKeysAloneCountAsAnEdit", "AB", 0, 8, {keys::left}, "AB", 1, 0},
        EntryCase{"trailingSpacesGoWhenLeft", "AB   ", 0, 8, {}, "AB", 0, 0},
        EntryCase{"keysItDoesNotUseBeep", "AB", 0, 8, {keys::shiftTab - 1, keys::altLetter('X')}, "AB", 0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KitTest, FocusedTextEntryShowsInTheFocusColourWithTheCursorOnIt)
{
    char buffer[16] = "ABC";
    FormElement elements[] = {textEntryAt(0, 2, 10, buffer, 8), endOfElements()};
    // Three keys give three frames to look at: frame 0 before End, frame 1 after End and frame 2
    // after Insert.
    terminal.pressKeys({keys::end, keys::insert, keys::esc});
    const int exitKeys[] = {keys::esc, 0};
    kit::runDialog(-1, -1, elements, 0, exitKeys, nullptr, " T ", nullptr);
    // The window: 6 rows, 22 columns, centred.
    const int top = 9;
    // (80 - 22) / 2 = 29, and the top row is (25 - 6) / 2 = 9 in the same way.
    const int left = 29;
    const platform::ScreenFrame& start = terminal.frameAtInput(0);
    // The three letters are padded with blanks to the width of 8, so the focus colour marks the
    // whole field and not just its text.
    EXPECT_EQ(cellText(start, top + 2, left + 11, 8), "ABC     ");
    EXPECT_EQ(attributeAt(start, top + 2, left + 11), 0x70);
    EXPECT_EQ(start.cursor.row, top + 2);
    EXPECT_EQ(start.cursor.column, left + 11);
    EXPECT_TRUE(start.cursor.visible);
    EXPECT_FALSE(start.cursor.block);
    // End puts the cursor behind the third letter, 11 + 3 = 14 columns from the window's left
    // edge.
    EXPECT_EQ(terminal.frameAtInput(1).cursor.column, left + 14);
    // Insert mode shows as a block cursor; the first frame, in overwrite mode, has the normal one.
    EXPECT_TRUE(terminal.frameAtInput(2).cursor.block);
}

// The dialog is told to start at element 0, but that element takes no focus, so 'x' goes to the
// button and the message stays as it was. Tab has nowhere else to go and adds no beep.
TEST_F(KitTest, DisplayOnlyTextEntryIsDrawnButNeverFocused)
{
    char message[] = "Shown only";
    const kit::ButtonDef ok{"Ok", 2, 0x70, 0x74, keys::altO};
    FormElement elements[] = {textEntryAt(0, 2, 2, message, 12, elementFlags::displayOnly), buttonAt(1, 4, 2, &ok),
                              endOfElements()};
    terminal.pressKeys({'x', keys::tab, keys::esc});
    const int exitKeys[] = {keys::esc, 0};
    kit::runDialog(-1, -1, elements, 0, exitKeys, nullptr, " T ", nullptr);
    EXPECT_STREQ(message, "Shown only");
    EXPECT_EQ(kit::changedFlag(), 0);
    // 'x' reached the button, which refused it.
    EXPECT_EQ(terminal.tones().size(), 1u);
}

}  // namespace
}  // namespace kestrova::testing
