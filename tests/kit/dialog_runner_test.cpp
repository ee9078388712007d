/*
 * Presses scripted keys on a headless terminal, lets kit::runDialog consume them, and then checks
 * the outcome. Evidence comes from two sides: recordingHandler logs the keys that reach the exit
 * handler into file-scope variables, and the terminal keeps the frame that was showing at each
 * input it delivered. Keys and verdicts must be in place before the run, because runDialog returns
 * only when the dialog has closed or could not start. Each script that gets a dialog running
 * therefore ends with a key that closes it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "form_builders.h"
#include "kit/colours.h"
#include "kit/dialog_runner.h"
#include "kit/keyboard.h"
#include "kit/options.h"
#include "kit/screen.h"
#include "kit/windows.h"
#include "kit_fixture.h"
#include "support/faulty_file_services.h"

namespace kestrova::testing {
namespace {

using platform::attributeAt;
using platform::cellText;

struct HandlerCall {
    int focused;
    int key;
    bool operator==(const HandlerCall&) const = default;
};

// What the exit handler saw, and what it answers, call by call (then -1).
std::vector<HandlerCall> calls;
std::vector<int> verdicts;
// Taken inside the handler because the window is gone once runDialog returns; frame checks need it
// to turn dialog positions into screen positions.
kit::WindowPlace placeSeen;
std::uint16_t changedSeen = 0;

// Logs the call first, so the index of the verdict is the size of the log minus one. With verdicts
// {-3} the first call answers -3 and the second falls back to letKeyAct. The place and the changed
// flag are overwritten on each call, so a test sees their values at the last one.
int recordingHandler(FormElement*, int focused, int key)
{
    calls.push_back({focused, key});
    placeSeen = kit::windowPlace(kit::activeWindow());
    changedSeen = kit::changedFlag();
    const std::size_t call = calls.size() - 1;
    return call < verdicts.size() ? verdicts[call] : kit::letKeyAct;
}

constexpr kit::ExitHandler recording = kit::ExitHandler::calling<recordingHandler>();

// A small dialog: name field, static text, a list, two buttons.
class SmallDialog : public KitTest {
protected:
    // The log and the verdicts live at file scope and would otherwise carry over from the test
    // before.
    void SetUp() override
    {
        KitTest::SetUp();
        calls.clear();
        verdicts.clear();
    }

    // The two -1 arguments have the dialog centred on the screen. The result is the index of the
    // exit key that closed it, or nullopt if it could not start.
    std::optional<int> run(int firstFocus = 0)
    {
        return kit::runDialog(-1, -1, elements, firstFocus, exitKeys, nullptr, " Test ", recording);
    }

    char name[16] = "";
    // The entry with a null name ends the list.
    kit::MarkItem items[3] = {{0, "ALPHA.GIF"}, {0, "BETA.GIF"}, {0, nullptr}};
    kit::ButtonDef okDef{"Ok", 2, 0x70, 0x74, keys::altO};
    kit::ButtonDef cancelDef{"Cancel", 2, 0x70, 0x74, keys::altC};
    // Each element's number equals its index here, so the focus numbers in the expected calls can
    // be read as positions in this array. The elements point at the members above, which is how a
    // test sees edits and marks after the run.
    FormElement elements[6] = {
        textEntryAt(0, 2, 10, name, 8, elementFlags::upperCase | elementFlags::fileNameCharacters, "Name"),
        staticTextAt(1, 2, 19, ".ALB"),
        markListAt(2, 4, 1, items),
        buttonAt(3, 2, 30, &okDef),
        buttonAt(4, 4, 30, &cancelDef),
        endOfElements(),
    };
    // The order matters: Esc gives result 0, Alt-O 1 and Alt-C 2. The final 0 ends the list.
    const int exitKeys[4] = {keys::esc, keys::altO, keys::altC, 0};
};

// Element 1 is static text and gets skipped, so Tab goes 0, 2, 3, 4 and wraps to 0. Shift-Tab
// wraps back to 4, and Up then moves to 3.
TEST_F(SmallDialog, FocusCyclesOverFocusableElementsBothWays)
{
    terminal.pressKeys({keys::tab, keys::tab, keys::tab, keys::tab, keys::shiftTab, keys::up, keys::esc});
    EXPECT_EQ(run(), 0);
    const std::vector<HandlerCall> expected{{0, keys::tab},      {2, keys::tab}, {3, keys::tab}, {4, keys::tab},
                                            {0, keys::shiftTab}, {4, keys::up},  {3, keys::esc}};
    EXPECT_EQ(calls, expected);
}

// The first Down moves from the name field to the list. The second is used up by the list for its
// own cursor, so the handler has no call for it, while Enter is passed on and moves the focus to
// the button.
TEST_F(SmallDialog, DownAndEnterLeaveATextEntryButAMarkListKeepsDown)
{
    terminal.pressKeys({keys::down, keys::down, keys::enter, keys::esc});
    run();
    const std::vector<HandlerCall> expected{{0, keys::down}, {2, keys::enter}, {3, keys::esc}};
    EXPECT_EQ(calls, expected);
}

TEST_F(SmallDialog, ExitKeyIsReportedByItsIndex)
{
    terminal.pressKey(keys::altC);
    EXPECT_EQ(run(), 2);
}

// The handler sees the button's Alt-O in place of Enter, and Alt-O is exit key 1.
TEST_F(SmallDialog, EnterOnAButtonGivesItsHotkey)
{
    terminal.pressKey(keys::enter);
    EXPECT_EQ(run(3), 1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (HandlerCall{3, keys::altO}));
}

// The arrows are translated before the handler is asked, so it is told Tab and Shift-Tab.
TEST_F(SmallDialog, RightAndLeftOnAButtonMoveTheFocusAsTabAndShiftTab)
{
    terminal.pressKeys({keys::right, keys::left, keys::esc});
    run(3);
    const std::vector<HandlerCall> expected{{3, keys::tab}, {4, keys::shiftTab}, {3, keys::esc}};
    EXPECT_EQ(calls, expected);
}

// One script with the handler's answers, the calls it should get and the dialog's result. A
// verdict of -3 drops the key, -1 lets it act, and an element number moves the focus there
// instead.
struct VerdictCase {
    const char* name;
    std::vector<int> keys;
    std::vector<int> verdicts;
    std::vector<HandlerCall> calls;
    int result;
};

// GoogleTest finds this by the argument's type; without it a failing case would be printed as raw
// bytes.
void PrintTo(const VerdictCase& given, std::ostream* out) { *out << given.name; }

class ExitHandlerVerdicts : public SmallDialog, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(ExitHandlerVerdicts, DecideWhatTheKeyDoes)
{
    const VerdictCase& given = GetParam();
    for (int key : given.keys)
        terminal.pressKey(key);
    verdicts = given.verdicts;
    EXPECT_EQ(run(), given.result);
    EXPECT_EQ(calls, given.calls);
}

// In the third case the first Esc is answered with 3, so it moves the focus to the button instead
// of closing, and the second Esc closes with 0. In the last case Alt-B is neither an exit key nor
// a focus key, and the handler is not called for it. The lambda turns the case name into the test
// name, so names must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExitHandlerVerdicts,
    ::testing::Values(
        VerdictCase{"dropKeepsTheDialogOpen", {keys::esc, keys::altC}, {-3}, {{0, keys::esc}, {0, keys::altC}}, 2},
        VerdictCase{"dropKeepsTheFocus", {keys::tab, keys::esc}, {-3}, {{0, keys::tab}, {0, keys::esc}}, 0},
        VerdictCase{"numberMovesTheFocusThere", {keys::esc, keys::esc}, {3}, {{0, keys::esc}, {3, keys::esc}}, 0},
        VerdictCase{"numberOfAStaticTextGoesOnToTheNextFocusable",
                    {keys::tab, keys::esc},
                    {1},
                    {{0, keys::tab}, {2, keys::esc}},
                    0},
        VerdictCase{"letKeyActMovesTheFocus", {keys::tab, keys::altB, keys::esc}, {-1}, {{0, keys::tab}, {2, keys::esc}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Queued keys are read before those of the terminal, so the order is Q, Home, Space, Esc. Q, Home
// and Space each beep once, and only Esc reaches the handler.
TEST_F(SmallDialog, KeyNoElementUsesBeepsAndChangesNothing)
{
    terminal.pressKeys({keys::home, keys::space, keys::esc});
    kit::queueKey('Q');
    kit::queueKey('R');
    run(3);
    EXPECT_EQ(calls.size(), 1u);
    // The first refused key empties the queue, so 'R' is never read.
    ASSERT_EQ(terminal.tones().size(), 3u);
    for (const platform::ToneRecord& beep : terminal.tones()) {
        EXPECT_EQ(beep.frequencyHz, 400);
        EXPECT_EQ(beep.clockTicks, 1);
    }
}

// The typed letter sets the flag and the later mark in the list leaves it at 1. Neither key
// reaches the handler, which leaves three calls: two Tabs and Esc.
TEST_F(SmallDialog, ChangedFlagCountsOnlyTextEntryEdits)
{
    terminal.pressKeys({'a', keys::tab, keys::space, keys::tab, keys::esc});
    run();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(changedSeen, 1);
    EXPECT_STREQ(name, "A");
    EXPECT_EQ(items[0].mark, 1);
}

// The 5 set beforehand shows that the dialog starts by zeroing the flag. Space and the asterisk
// are not accepted by a field limited to file name characters, so they count as no edit.
TEST_F(SmallDialog, MarkingAndRefusedCharactersKeepTheChangedFlagAtZero)
{
    kit::setChangedFlag(5);
    terminal.pressKeys({keys::space, '*', keys::tab, keys::space, keys::esc});
    run();
    EXPECT_EQ(changedSeen, 0);
}

// The screen is presented before and after the run so that both frames hold the kit's current
// contents.
TEST_F(SmallDialog, ClosingPutsTheScreenBackAndTheCursorAsItWas)
{
    kit::presentScreen();
    const platform::ScreenFrame before = terminal.lastFrame();
    terminal.pressKey(keys::esc);
    run();
    kit::presentScreen();
    EXPECT_EQ(terminal.lastFrame().cells, before.cells);
    EXPECT_FALSE(terminal.lastFrame().cursor.visible);
    EXPECT_EQ(kit::activeWindow(), kit::baseWindow);
}

// Frame 0 shows the name field focused, frame 1 the list and frame 2 the first button, since each
// frame is the one on show when that input was read. Title and hints are centred with integer
// division, and the hint stands on the row just above the bottom border.
TEST_F(SmallDialog, FrameTitleAndHintAreDrawnInTheDialogColours)
{
    terminal.pressKeys({keys::tab, keys::tab, keys::esc});
    run();
    const kit::WindowPlace place = placeSeen;
    const platform::ScreenFrame& onName = terminal.frameAtInput(0);
    EXPECT_EQ(cellText(onName, place.top, place.left, 1), "\xC9");
    EXPECT_EQ(attributeAt(onName, place.top, place.left), 0x17);
    const int titleAt = place.left + (place.columns - 6) / 2;
    EXPECT_EQ(cellText(onName, place.top, titleAt, 6), " Test ");
    EXPECT_EQ(attributeAt(onName, place.top, titleAt), 0x1F);

    const int hintRow = place.top + place.rows - 2;
    const std::string nameHint = "Enter file name";
    const int nameHintAt = place.left + (place.columns - static_cast<int>(nameHint.size())) / 2;
    EXPECT_EQ(cellText(onName, hintRow, nameHintAt, 15), nameHint);
    EXPECT_EQ(attributeAt(onName, hintRow, nameHintAt), 0x1F);

    const std::string listHint = "Mark List with Spacebar";
    const int listHintAt = place.left + (place.columns - static_cast<int>(listHint.size())) / 2;
    EXPECT_EQ(cellText(terminal.frameAtInput(1), hintRow, listHintAt, 23), listHint);
    // Nothing for a button.
    EXPECT_EQ(cellText(terminal.frameAtInput(2), hintRow, place.left + 1, place.columns - 2),
              std::string(static_cast<std::size_t>(place.columns - 2), ' '));
}

// Starting on element 2 leaves the field drawn without focus. The field begins at column 10: the
// caption ends just before it at column 9, one blank follows, and the text fills columns 11 to 18,
// so the static text at 19 touches it.
TEST_F(SmallDialog, CaptionStandsLeftOfTheFieldWithItsColon)
{
    std::strcpy(name, "abc");
    terminal.pressKey(keys::esc);
    run(2);
    const platform::ScreenFrame& shown = terminal.frameAtInput(0);
    const int row = placeSeen.top + 2;
    const int left = placeSeen.left;
    EXPECT_EQ(cellText(shown, row, left + 5, 5), "Name:");
    EXPECT_EQ(cellText(shown, row, left + 11, 8), "ABC     ");  // shown in upper case
    EXPECT_EQ(attributeAt(shown, row, left + 11), 0x1F);        // a field without focus
    EXPECT_EQ(cellText(shown, row, left + 19, 4), ".ALB");
    EXPECT_EQ(attributeAt(shown, row, left + 19), 0x17);
}

// A dialog that gets no memory must give nullopt and leave the keys unread for whoever asks next.
TEST_F(KitTest, DialogCannotStartWithoutMemoryAndReadsNoKey)
{
    RefusingHeap heap;
    heap.refuseEverything();
    platform::ScopedHeap refusing(heap);
    FormElement elements[] = {staticTextAt(0, 2, 2, "Hello"), endOfElements()};
    const int exitKeys[] = {keys::esc, keys::altB, keys::altC, 0};
    EXPECT_EQ(kit::runDialog(-1, -1, elements, 0, exitKeys, nullptr, " T ", recording), std::nullopt);
    EXPECT_EQ(terminal.inputsRead(), 0u);
}

// Needs a terminal started in another state than the fixture's, so it builds and starts its own.
TEST(DialogWithoutScreen, CannotStartOnATerminalThatIsNotShown)
{
    platform::HeadlessTerminal terminal(platform::TerminalStart::noColour);
    startKit(terminal);
    FormElement elements[] = {staticTextAt(0, 2, 2, "Hello"), endOfElements()};
    const int exitKeys[] = {keys::esc, 0};
    EXPECT_EQ(kit::runDialog(-1, -1, elements, 0, exitKeys, nullptr, " T ", nullptr), std::nullopt);
    EXPECT_EQ(terminal.inputsRead(), 0u);
}

// The place lists top, left, rows and columns, in that order.
struct SizingCase {
    const char* name;
    std::vector<FormElement> elements;  // without the end
    bool hintLine;
    kit::WindowPlace place;
};

void PrintTo(const SizingCase& given, std::ostream* out) { *out << given.name; }

class DialogSizing : public KitTest, public ::testing::WithParamInterface<SizingCase> {};

// The cases are built before any test runs and hold pointers to these three objects, so they need
// static storage.
kit::MarkItem twelveItems[13] = {{0, "A"}, {0, "B"}, {0, "C"}, {0, "D"}, {0, "E"}, {0, "F"}, {0, "G"},
                                 {0, "H"}, {0, "I"}, {0, "J"}, {0, "K"}, {0, "L"}, {0, nullptr}};
std::int32_t sizeValue = 1;
const kit::ButtonDef okDefinition{" Ok ", 2, 0x70, 0x74, keys::altO};

// Copies the parameter because the end marker has to be added and GetParam is const. The log is
// cleared here since this fixture does not derive from SmallDialog.
TEST_P(DialogSizing, WindowReachesThreeBeyondTheFarthestEnabledElementAndIsCentred)
{
    std::vector<FormElement> elements = GetParam().elements;
    elements.push_back(endOfElements());
    kit::setOptions(GetParam().hintLine ? 0 : kit::option::noHintLine);
    calls.clear();
    verdicts.clear();
    terminal.pressKey(keys::esc);
    const int exitKeys[] = {keys::esc, 0};
    kit::runDialog(-1, -1, elements.data(), 0, exitKeys, nullptr, " T ", recording);
    EXPECT_EQ(placeSeen, GetParam().place);
}

// Hello covers columns 2 to 6 of row 2, which gives 7 + 3 = 10 columns and 2 + 3 = 5 rows, or 6
// with the hint line; centred on 25 by 80 that is row 9, column 35. A number of width 5 at column
// 17 takes six columns with its leading blank, hence 17 + 6 + 3 = 26. If disabled elements
// counted, the one at column 60 would widen the window to 66.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogSizing,
    ::testing::Values(
        SizingCase{"staticText", {staticTextAt(0, 2, 2, "Hello")}, true, {9, 35, 6, 10}},
        SizingCase{"withoutHintLineOneRowShorter", {staticTextAt(0, 2, 2, "Hello")}, false, {10, 35, 5, 10}},
        SizingCase{"buttonShadowCounts", {buttonAt(0, 4, 9, &okDefinition)}, false, {8, 30, 8, 20}},
        SizingCase{"disabledRightmostTakesNoRoom",
                   {staticTextAt(0, 2, 2, "Hello"), staticTextAt(1, 2, 60, "Far", elementFlags::disabled)},
                   true,
                   {9, 35, 6, 10}},
        SizingCase{"disabledLowestTakesNoRoom",
                   {staticTextAt(0, 2, 2, "Hello"), staticTextAt(1, 20, 2, "Low", elementFlags::disabled)},
                   true,
                   {9, 35, 6, 10}},
        SizingCase{"displayOnlyCounts", {numberAt(0, 5, 17, &sizeValue, 5)}, true, {8, 27, 9, 26}},
        SizingCase{"asTallAsTheWholeScreen",
                   {markListAt(0, 8, 1, twelveItems), numberAt(1, 21, 17, &sizeValue, 5)},
                   true,
                   {0, 27, 25, 26}}),
    [](const auto& info) { return std::string(info.param.name); });

// What a key hook can ask of the dialog it runs in: the focused element, and
// the item under a mark list's cursor.
struct FocusRecorder {
    int record(int)
    {
        seen.push_back(kit::focusedItem(elements));
        return 1;
    }
    FormElement* elements = nullptr;
    std::vector<kit::FocusedItem> seen;
};

// Outside a run the answer is element -1. Down moves only the list's cursor, so the third record
// still names element 2 but item 1.
TEST_F(SmallDialog, AHookSeesTheFocusedElementAndItsListCursor)
{
    FocusRecorder recorder{elements, {}};
    EXPECT_EQ(kit::focusedItem(elements), (kit::FocusedItem{-1, 0})) << "not running";
    const int f3 = keys::functionKey(3);
    ASSERT_TRUE(kit::setKeyHook(f3, kit::KeyHook::calling<&FocusRecorder::record>(recorder)));
    terminal.pressKeys({f3, keys::tab, f3, keys::down, f3, keys::tab, f3, keys::esc});
    run();
    // The hook refers to the local recorder and must be taken out before that goes out of scope.
    kit::setKeyHook(f3, nullptr);
    EXPECT_EQ(recorder.seen,
              (std::vector<kit::FocusedItem>{{0, 0}, {2, 0}, {2, 1}, {3, 0}}));
}

// A key hook that changes the number on screen while the dialog runs.
struct NumberRaiser {
    // Changing the value alone does not draw anything; redrawElement reads it again through the
    // element's pointer.
    int raise(int)
    {
        shown = 4711;
        kit::redrawElement(elements, 0);
        return 1;
    }
    FormElement* elements = nullptr;
    std::int32_t shown = 1;
};

// The queued 255 is handled before the terminal is asked for a key, so the terminal's first input
// is Esc and frame 0 already shows the new number. The caption starts at column 12, and 4711 is
// right-aligned in columns 18 to 22.
TEST_F(KitTest, KeyHookRedrawsAnElementFromItsData)
{
    NumberRaiser raiser;
    FormElement elements[] = {numberAt(0, 2, 17, &raiser.shown, 5, shownDecimal, "Size"), endOfElements()};
    raiser.elements = elements;
    ASSERT_TRUE(kit::setKeyHook(255, kit::KeyHook::calling<&NumberRaiser::raise>(raiser)));
    ASSERT_TRUE(kit::queueKey(255));
    terminal.pressKey(keys::esc);
    const int exitKeys[] = {keys::esc, 0};
    kit::runDialog(-1, -1, elements, 0, exitKeys, nullptr, " T ", nullptr);
    const platform::ScreenFrame& shown = terminal.frameAtInput(0);
    const kit::WindowPlace place{(25 - 6) / 2, (80 - 26) / 2, 6, 26};
    EXPECT_EQ(cellText(shown, place.top + 2, place.left + 12, 11), "Size:  4711");
    kit::setKeyHook(255, nullptr);
}

}  // namespace
}  // namespace kestrova::testing
