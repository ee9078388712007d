/*
 * Checks which keys close the error and question boxes, what they answer and how often they beep.
 * The box tests queue their keys on the fixture's terminal first and then call the box, which
 * reads them until one closes it. The answer, the count of inputs read and the tones sounded then
 * show how each key was taken. Simpler tests compare the button and element records and the
 * question's key translation directly. The last group drives the guard that asks about unsaved
 * changes, whose outcome depends on the kit's changed flag as well as on the key.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/dialog_runner.h"
#include "ui/box_records.h"
#include "ui/message_boxes.h"
#include "ui_fixture.h"

namespace kestrova::testing {
namespace {

TEST(BoxRecords, ExitKeyListsAndButtons)
{
    // Esc, Alt+O and Enter, with 0 ending the list.
    EXPECT_EQ(std::vector<int>(std::begin(ui::errorBoxExitKeys), std::end(ui::errorBoxExitKeys)),
              (std::vector<int>{27, -24, 13, 0}));
    // Esc, Alt+N and Alt+Y. Plain y and n are absent because yesNoKeyHook turns them into these
    // Alt codes.
    EXPECT_EQ(std::vector<int>(std::begin(ui::questionBoxExitKeys), std::end(ui::questionBoxExitKeys)),
              (std::vector<int>{27, -49, -21, 0}));
    struct Expected {
        const kit::ButtonDef& button;
        const char* label;
        int hotkey;
    };
    for (const Expected& expected : {Expected{ui::okButton, " Ok ", -24}, Expected{ui::yesButton, "Yes", -21},
                                     Expected{ui::noButton, "No", -49}}) {
        EXPECT_STREQ(expected.button.label, expected.label);
        EXPECT_EQ(expected.button.style, 2);
        EXPECT_EQ(expected.button.faceColour, 0x70);
        EXPECT_EQ(expected.button.hotLetterColour, 0x74);
        EXPECT_EQ(expected.button.hotkey, expected.hotkey);
    }
}

TEST(BoxRecords, ElementListsFollowTheTextWidth)
{
    // 54 characters give a width of 58: the text plus 4.
    char message[] = "An ALBUM filename must be specified before a BUILDING!";
    const auto error = ui::errorBoxElements(message);
    EXPECT_EQ(error[0].width, 58);
    EXPECT_EQ(error[0].flags, kit::elementFlags::displayOnly);
    EXPECT_EQ(error[1].column, 26);
    EXPECT_EQ(error[1].row, 4);
    EXPECT_EQ(error[2].number, -1);

    char question[] = "Abandon changes made?";
    const auto yesNo = ui::questionBoxElements(question);
    EXPECT_EQ(yesNo[1].column, 8);   // Q = 25 / 4 = 6
    EXPECT_EQ(yesNo[2].column, 17);
    // Five characters plus 4 would be only 9, so the width of 24 shows a lower limit for short
    // questions.
    char shortQuestion[] = "Sure?";
    EXPECT_EQ(ui::questionBoxElements(shortQuestion)[0].width, 24);
}

struct ErrorKeys {
    const char* name;
    std::vector<int> keys;  // the last one closes the box
    std::size_t beeps;
};

// GoogleTest finds this by argument-dependent lookup and names the case in failure messages, where
// it would otherwise dump the struct's bytes.
void PrintTo(const ErrorKeys& given, std::ostream* out) { *out << given.name; }

class ErrorBoxKeys : public UiTest, public ::testing::WithParamInterface<ErrorKeys> {};

TEST_P(ErrorBoxKeys, CloseOnlyOnEscAltOAndEnter)
{
    // Queued before the call, because showErrorBox returns only once a key has closed the box.
    for (int key : GetParam().keys)
        terminal.pressKey(key);
    ui::showErrorBox("No photos to extract!");
    // Fewer inputs read than queued would mean that a key before the last had already closed the
    // box.
    EXPECT_EQ(terminal.inputsRead(), GetParam().keys.size());
    // The extra 1 is the tone the error box sounds even when no key is refused; the question box
    // has none.
    EXPECT_EQ(terminal.tones().size(), 1 + GetParam().beeps);
}

// With a single button the focus keys have nowhere to go, yet they count as handled and stay
// silent. A plain 'o' is refused with a beep: only Alt+O works as the hot key here.
INSTANTIATE_TEST_SUITE_P(
    Keys, ErrorBoxKeys,
    ::testing::Values(ErrorKeys{"esc", {keys::esc}, 0}, ErrorKeys{"altO", {keys::altO}, 0},
                      ErrorKeys{"enter", {keys::enter}, 0},
                      ErrorKeys{"focusKeysStayOnOk",
                                {keys::tab, keys::shiftTab, keys::up, keys::down, keys::left, keys::right, keys::enter},
                                0},
                      ErrorKeys{"otherKeysBeep", {'y', 'o', keys::space, keys::altY, keys::home, keys::esc}, 5},
                      ErrorKeys{"unboundKeysBeep",
                                {keys::functionKey(1), keys::pageUp, keys::pageDown, keys::ctrlLetter('A'),
                                 keys::unassigned, keys::esc},
                                5},
                      ErrorKeys{"leftUnseen", {keys::leaveUnseen}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Button 0 is Yes and 1 is No. The answer is the capital letter of the chosen button, or 27 when
// the box is left without a choice.
struct QuestionKeys {
    const char* name;
    int defaultButton;
    std::vector<int> keys;
    int answer;
    std::size_t beeps;
};

void PrintTo(const QuestionKeys& given, std::ostream* out) { *out << given.name; }

class QuestionBoxKeys : public UiTest, public ::testing::WithParamInterface<QuestionKeys> {};

TEST_P(QuestionBoxKeys, AnswerByHotKeyLetterOrFocusedButton)
{
    for (int key : GetParam().keys)
        terminal.pressKey(key);
    EXPECT_EQ(ui::askYesNo(GetParam().defaultButton, "Abandon changes made?", " Warning "), GetParam().answer);
    EXPECT_EQ(terminal.inputsRead(), GetParam().keys.size());
    EXPECT_EQ(terminal.tones().size(), GetParam().beeps);
}

// Focus moves in a ring of two: from No (1), Right wraps to Yes (0), so Enter answers 'Y'. A
// refused key beeps but leaves the focus alone, so after 'a', Space and Home, Enter still answers
// 'N' with 3 beeps.
INSTANTIATE_TEST_SUITE_P(
    Keys, QuestionBoxKeys,
    ::testing::Values(QuestionKeys{"enterOnNo", 1, {keys::enter}, 'N', 0},
                      QuestionKeys{"enterOnYes", 0, {keys::enter}, 'Y', 0},
                      QuestionKeys{"esc", 0, {keys::esc}, 27, 0}, QuestionKeys{"smallY", 1, {'y'}, 'Y', 0},
                      QuestionKeys{"capitalY", 1, {'Y'}, 'Y', 0}, QuestionKeys{"altY", 1, {keys::altY}, 'Y', 0},
                      QuestionKeys{"smallN", 0, {'n'}, 'N', 0}, QuestionKeys{"capitalN", 0, {'N'}, 'N', 0},
                      QuestionKeys{"altN", 0, {keys::altN}, 'N', 0},
                      QuestionKeys{"rightWrapsFromNoToYes", 1, {keys::right, keys::enter}, 'Y', 0},
                      QuestionKeys{"tabWrapsFromNoToYes", 1, {keys::tab, keys::enter}, 'Y', 0},
                      QuestionKeys{"leftWrapsFromYesToNo", 0, {keys::left, keys::enter}, 'N', 0},
                      QuestionKeys{"shiftTabWrapsFromYesToNo", 0, {keys::shiftTab, keys::enter}, 'N', 0},
                      QuestionKeys{"downMovesOn", 0, {keys::down, keys::enter}, 'N', 0},
                      QuestionKeys{"upMovesBack", 1, {keys::up, keys::enter}, 'Y', 0},
                      QuestionKeys{"rightTwiceComesBack", 0, {keys::right, keys::right, keys::enter}, 'Y', 0},
                      QuestionKeys{"otherKeysBeep", 1, {'a', keys::space, keys::home, keys::enter}, 'N', 3},
                      QuestionKeys{"unboundKeysBeep", 1,
                                   {keys::functionKey(12), keys::pageDown, keys::ctrlLetter('Q'), keys::unassigned,
                                    keys::enter},
                                   'N', 4},
                      QuestionKeys{"leftUnseenAsEsc", 0, {keys::leaveUnseen}, 27, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct HookCase {
    int key;
    int translated;
};

void PrintTo(const HookCase& given, std::ostream* out) { *out << given.key; }

// Needs no terminal fixture, since the hook is tested as a plain mapping from one key code to
// another.
class YesNoKeyHook : public ::testing::TestWithParam<HookCase> {};

TEST_P(YesNoKeyHook, MakesYAndNTheHotKeysAndSmallLettersCapitals)
{
    EXPECT_EQ(ui::yesNoKeyHook(GetParam().key), GetParam().translated);
}

// The backquote and the brace are the characters just before 'a' and just after 'z', so they catch
// a range check that is off by one.
INSTANTIATE_TEST_SUITE_P(Keys, YesNoKeyHook,
                         ::testing::Values(HookCase{'y', -21}, HookCase{'Y', -21}, HookCase{'n', -49},
                                           HookCase{'N', -49}, HookCase{'a', 'A'}, HookCase{'z', 'Z'},
                                           HookCase{'A', 'A'}, HookCase{'`', '`'}, HookCase{'{', '{'},
                                           HookCase{13, 13}, HookCase{27, 27}, HookCase{-21, -21},
                                           HookCase{-49, -49}, HookCase{255, 255}));

// Any edit is a nonzero flag, tried as 1 and 2. Result -1 lets the key leave; -3 keeps the user in
// the dialog.
struct GuardCase {
    const char* name;
    std::uint16_t changed;
    int key;
    std::vector<int> answer;  // keys for the question, none when it must not ask
    int result;
};

void PrintTo(const GuardCase& given, std::ostream* out) { *out << given.name; }

class AbandonChangesGuard : public UiTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(AbandonChangesGuard, AsksOnlyForEscAndAltCAfterEdits)
{
    for (int key : GetParam().answer)
        terminal.pressKey(key);
    kit::setChangedFlag(GetParam().changed);
    EXPECT_EQ(ui::abandonChangesGuard(nullptr, 0, GetParam().key), GetParam().result);
    // With no keys queued this expects zero reads, which proves that the question was not asked.
    EXPECT_EQ(terminal.inputsRead(), GetParam().answer.size());
    // The guard leaves the flag as it found it, even after a Yes.
    EXPECT_EQ(kit::changedFlag(), GetParam().changed);
}

// Enter pressed at once gives -3, so the guard's question opens with No focused. Esc as the answer
// also counts as staying.
INSTANTIATE_TEST_SUITE_P(
    Cases, AbandonChangesGuard,
    ::testing::Values(GuardCase{"escWithoutEdits", 0, keys::esc, {}, -1},
                      GuardCase{"altCWithoutEdits", 0, keys::altC, {}, -1},
                      GuardCase{"altBNeverAsks", 1, keys::altB, {}, -1},
                      GuardCase{"tabNeverAsks", 1, keys::tab, {}, -1},
                      GuardCase{"enterAtOnceAnswersNo", 1, keys::esc, {keys::enter}, -3},
                      GuardCase{"yesLeaves", 1, keys::esc, {'y'}, -1},
                      GuardCase{"altYLeaves", 2, keys::altC, {keys::altY}, -1},
                      GuardCase{"noStays", 1, keys::altC, {'n'}, -3},
                      GuardCase{"escAnswerStays", 1, keys::esc, {keys::esc}, -3}),
    [](const auto& info) { return std::string(info.param.name); });

// A No must not use up the warning: the flag is still 1, so the second call asks again. The first
// call reads 'n' and the second reads 'y'.
TEST_F(UiTest, SecondEscAfterNoAsksAgain)
{
    kit::setChangedFlag(1);
    terminal.pressKeys({'n', 'y'});
    EXPECT_EQ(ui::abandonChangesGuard(nullptr, 0, keys::esc), -3);
    EXPECT_EQ(ui::abandonChangesGuard(nullptr, 0, keys::esc), -1);
}

}  // namespace
}  // namespace kestrova::testing
