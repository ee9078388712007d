/*
 * Plays scripted keys and clicks into the builder dialog and checks how it ends and what it showed
 * on the way. A test queues its input, calls run, which returns the key the dialog ended with, and
 * then looks at the views, the marks, the held name and the beeps. Views and frames are numbered
 * by the key read they were taken at, counting from 0, so view n shows the effect of keys 0 to n -
 * 1. Each script has to bring the dialog to its end: Esc asks first if the name was edited, and
 * Build needs a name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/builder_dialog.h"
#include "builder_dialog_run.h"
#include "kit/keyboard.h"
#include "platform/pc_keys.h"

namespace kestrova::testing {
namespace {

using Marks = std::vector<std::int16_t>;

std::string heldName(const BuilderDialogRun& dialog) { return dialog.builderDialog().albumName(); }

// Column 1 holds A, E and I; column 2 B, F and J; and so on.
const std::vector<std::string> twelve = letterNames(12);

struct SizeCase {
    const char* name;
    std::vector<std::int32_t> sizes;
    std::vector<int> keys;  // Esc follows; the display is read as Esc is
    std::string shown;
    std::string unit = "k";
};

void PrintTo(const SizeCase& given, std::ostream* out) { *out << given.name; }

class SizeDisplay : public ::testing::TestWithParam<SizeCase> {};

// The header's 128 bytes and the marked photos, in whole kilobytes rounded up.
TEST_P(SizeDisplay, FollowsSpaceAtOnce)
{
    const SizeCase& given = GetParam();
    BuilderDialogRun dialog(letterNames(given.sizes.size()), given.sizes);
    dialog.keys(given.keys).keys({keys::esc});
    EXPECT_EQ(dialog.run(), keys::esc);
    const std::size_t esc = given.keys.size();
    EXPECT_EQ(dialog.viewAtInput(esc).albumSize(dialog.sizeRow()), given.shown);
    EXPECT_EQ(dialog.viewAtInput(esc).albumSizeUnit(dialog.sizeRow()), given.unit);
    // albumSizeK is expected to be the number as shown, so in the megabyte cases it is in
    // megabytes too: 98 and not 100000.
    EXPECT_EQ(std::to_string(dialog.builderDialog().albumSizeK()), given.shown);
}

// 102398848 + 128 bytes is exactly 99999 * 1024, the last size shown in kilobytes; one byte more
// makes 102398977 / 1048576 = 97.7, shown as 98 M. At the low end 896 + 128 = 1024 gives 1 and 897
// gives 2. The second-row case marks photo 4, so 100128 / 1024 = 97.8 is shown as 98; counting
// photo 0 instead would give 1.
INSTANTIATE_TEST_SUITE_P(
    Marks, SizeDisplay,
    ::testing::Values(SizeCase{"atTheStart", {1024, 1024}, {}, "1"},
                      SizeCase{"onePhotoOf1024", {1024, 5000}, {keys::tab, keys::space}, "2"},
                      SizeCase{"onePhotoOf896IsExactlyOneKilobyte", {896, 5000}, {keys::tab, keys::space}, "1"},
                      SizeCase{"onePhotoOf897", {897, 5000}, {keys::tab, keys::space}, "2"},
                      SizeCase{"twoPhotosInTwoColumns", {1024, 1024, 7}, {keys::tab, keys::space, keys::tab, keys::space}, "3"},
                      SizeCase{"theSecondRowCountsItsOwnSize",
                               {1, 1, 1, 1, 100000}, {keys::tab, keys::down, keys::space}, "98"},
                      SizeCase{"spaceTwiceTakesItBack", {4096}, {keys::tab, keys::space, keys::space}, "1"},
                      SizeCase{"allOfFortyEight", std::vector<std::int32_t>(48, 2048),
                               {keys::tab, keys::space, keys::tab, keys::space}, "5"},
                      // Past five digits of kilobytes, megabytes rounded up.
                      SizeCase{"theMostKilobytesShown", {102398848}, {keys::tab, keys::space}, "99999"},
                      SizeCase{"oneByteMoreIsInMegabytes", {102398849}, {keys::tab, keys::space}, "98", "M"},
                      SizeCase{"twoPhotosOf400MB", {400000000, 400000000},
                               {keys::tab, keys::space, keys::tab, keys::space}, "763", "M"},
                      SizeCase{"backToKilobytesWhenUnmarked", {400000000, 5}, {keys::tab, keys::space, keys::space},
                               "1"},
                      SizeCase{"aPhotoNear2GiB", {2147483000}, {keys::tab, keys::space}, "2048", "M"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AlbumSize, WithFortyEightPhotosEveryMarkCounts)
{
    std::vector<int> marking;
    for (int column = 0; column < 4; ++column) {
        marking.push_back(keys::tab);
        // Space toggles, so if Down stayed on a row or wrapped too early, a second Space would
        // take a mark back and the marks below would show it. Where the Down after the twelfth row
        // leads does not matter, because the next key leaves the column or the dialog.
        for (int row = 0; row < 12; ++row)
            marking.insert(marking.end(), {keys::space, keys::down});
    }
    BuilderDialogRun dialog(letterNames(48), std::vector<std::int32_t>(48, 1024));
    dialog.keys(marking).keys({keys::esc});
    dialog.run();
    EXPECT_EQ(dialog.marks(), Marks(48, 1));
    // 48 * 1024 + 128 = 49280 bytes, a little over 48 k, hence 49.
    EXPECT_EQ(dialog.viewAtInput(marking.size()).albumSize(21), "49");
}

struct MarkCase {
    const char* name;
    std::vector<std::string> photos;
    std::vector<int> keys;  // Esc follows
    Marks marks;
    std::vector<std::string> shownSizes;  // at each key read after the first Tab
    std::size_t beeps;
};

void PrintTo(const MarkCase& given, std::ostream* out) { *out << given.name; }

class Marking : public ::testing::TestWithParam<MarkCase> {};

// Every photo is 1,024 bytes: one marked shows 2, two show 3.
TEST_P(Marking, SpaceTogglesXMarksAndTheSizeFollows)
{
    const MarkCase& given = GetParam();
    BuilderDialogRun dialog(given.photos, std::vector<std::int32_t>(given.photos.size(), 1024));
    dialog.keys({keys::tab}).keys(given.keys).keys({keys::esc});
    EXPECT_EQ(dialog.run(), keys::esc);
    EXPECT_EQ(dialog.marks(), given.marks);
    std::vector<std::string> sizes;
    // Input 0 is the first Tab, and input 1 is read before any of the given keys has worked. The
    // sizes therefore start at input 2 and there is one for each given key, taken after its
    // effect.
    for (std::size_t input = 2; input < dialog.terminal().inputsRead(); ++input)
        sizes.push_back(dialog.viewAtInput(input).albumSize(dialog.sizeRow()));
    EXPECT_EQ(sizes, given.shownSizes);
    EXPECT_EQ(dialog.beeps(), given.beeps);
}

// X.GIF is photo 8, the third row of column 1 below A and E, so x has to move the cursor before it
// marks.
const std::vector<std::string> withX = {"A.GIF", "B.GIF", "C.GIF", "D.GIF", "E.GIF", "F.GIF",
                                        "G.GIF", "H.GIF", "X.GIF", "Y.GIF", "Z.GIF"};

// x sets a mark without recomputing the size, which catches up at the next Space or when Tab
// leaves the column. After x on A, then Down and Space on E, the display goes 1, 1, 3, since 2048
// + 128 bytes need three kilobytes. In the last case Shift+Tab goes back from column 1 to the name
// field and Up goes on to Cancel, so the two spaces beep in those two places.
INSTANTIATE_TEST_SUITE_P(
    Keys, Marking,
    ::testing::Values(
        MarkCase{"spaceMarks", twelve, {keys::space}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {"2"}, 0},
        MarkCase{"spaceUnmarks", twelve, {keys::space, keys::space}, Marks(12, 0), {"2", "1"}, 0},
        MarkCase{"xMarksWithoutARefresh", twelve, {'x', keys::down}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {"1", "1"}, 0},
        MarkCase{"xNeverUnmarks", twelve, {'X', 'X', 'x'}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {"1", "1", "1"}, 0},
        MarkCase{"xOnAMarkedPhotoKeepsIt", twelve, {keys::space, 'X'}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {"2", "2"}, 0},
        MarkCase{"theSizeFollowsXWhenTheFocusLeaves", twelve, {'x', keys::tab},
                 {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {"1", "2"}, 0},
        MarkCase{"theSizeFollowsXAtTheNextSpace", twelve, {'x', keys::down, keys::space},
                 {1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, {"1", "1", "3"}, 0},
        MarkCase{"xJumpsToAnXPhotoFirst", withX, {'x'}, {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}, {"1"}, 0},
        MarkCase{"spaceInTheNameFieldAndOnAButtonBeeps", twelve, {keys::shiftTab, keys::space, keys::up, keys::space},
                 Marks(12, 0), {"1", "1", "1", "1"}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A key nothing binds (a function key, Page Up or Down, Ctrl with a letter,
// a key with no PC code) beeps wherever the focus is, and changes nothing.
TEST(UnboundKeys, BeepInTheNameFieldThePhotoColumnsAndTheButtons)
{
    const std::vector<int> unbound = {keys::functionKey(1), keys::functionKey(12), keys::pageUp, keys::pageDown,
                                      keys::ctrlLetter('A'), keys::ctrlLetter('W'), keys::unassigned};
    // Keys that bring the focus to the name field, the first column, Build and Cancel.
    const std::vector<std::vector<int>> places = {{}, {keys::tab}, {keys::shiftTab, keys::shiftTab}, {keys::shiftTab}};
    for (const std::vector<int>& place : places) {
        BuilderDialogRun dialog(twelve);
        dialog.keys(place).keys(unbound).keys({keys::esc});
        // Esc ends the dialog here with no question to answer, so the unbound keys did not count
        // as editing the name. A cursor key in the name field would, as the Leaving cases check.
        EXPECT_EQ(dialog.run(), keys::esc);
        EXPECT_EQ(dialog.beeps(), unbound.size()) << "after " << place.size() << " focus keys";
        EXPECT_EQ(dialog.marks(), Marks(12, 0));
        EXPECT_EQ(heldName(dialog), "");
    }
}

struct JumpCase {
    int key;
    // Written as the column, counted from 1, and the row, counted from 0: c1:2 is the third photo
    // of column 1.
    std::string focus;  // after the key; the cursor starts on the third photo
    std::size_t beeps;
};

class FirstLetter : public ::testing::TestWithParam<JumpCase> {};

// Column 1 holds 1.GIF, A.GIF and e.gif.
TEST_P(FirstLetter, JumpsToTheFirstPhotoOfTheColumnWithIt)
{
    const std::vector<std::string> photos = {"1.GIF", "2.GIF", "3.GIF", "4.GIF", "A.GIF", "B.GIF",
                                             "C.GIF", "D.GIF", "e.gif", "F.GIF", "G.GIF", "H.GIF"};
    BuilderDialogRun dialog(photos);
    // Up from the first row wraps to the last, e.gif. A jump to that same row and a key that finds
    // nothing both leave the cursor there, and only the beep tells them apart.
    dialog.keys({keys::tab, keys::up, GetParam().key, keys::esc});
    dialog.run();
    EXPECT_EQ(dialog.viewAtInput(2).focus(), "c1:2");
    EXPECT_EQ(dialog.viewAtInput(3).focus(), GetParam().focus);
    EXPECT_EQ(dialog.beeps(), GetParam().beeps);
    EXPECT_EQ(dialog.marks(), Marks(12, 0));
}

// 2.GIF and B.GIF exist but stand in column 2, so 2 and b beep: the search stays within the column
// that has the focus. Upper and lower case count as the same, in the key and in the name.
INSTANTIATE_TEST_SUITE_P(Keys, FirstLetter,
                         ::testing::Values(JumpCase{'1', "c1:0", 0}, JumpCase{'a', "c1:1", 0}, JumpCase{'A', "c1:1", 0},
                                           JumpCase{'E', "c1:2", 0}, JumpCase{'e', "c1:2", 0},
                                           JumpCase{'2', "c1:2", 1}, JumpCase{'b', "c1:2", 1},
                                           JumpCase{'q', "c1:2", 1}, JumpCase{'!', "c1:2", 1}));

// Typed, then Alt+B: the dialog ends with Build and hands the name over.
std::string typedName(const std::vector<int>& typed, std::size_t& beeps)
{
    // No photo is marked, since Build needs a name but no marks. If typed leaves the name empty,
    // Alt+B brings the error box instead of ending the dialog.
    BuilderDialogRun dialog(letterNames(2));
    dialog.keys(typed).keys({keys::altB});
    EXPECT_EQ(dialog.run(), keys::altB);
    beeps = dialog.beeps();
    return heldName(dialog);
}

TEST(AlbumNameField, TakesLettersDigitsAndTheFileNameCharacters)
{
    const std::string allowed = "!#$%&'()-.@^_{}~`" "azAZ09";
    for (const char character : allowed) {
        std::size_t beeps = 0;
        const char upper = character >= 'a' && character <= 'z' ? static_cast<char>(character - 32) : character;
        EXPECT_EQ(typedName({character}, beeps), std::string(1, upper)) << character;
        EXPECT_EQ(beeps, 0u) << character;
    }
}

TEST(AlbumNameField, RefusesEveryOtherCharacterWithABeep)
{
    // A hex escape takes in any hex digits that follow it, so \x7f has to stay last in the
    // literal.
    const std::string refused = " *?/\\\"+,;:<=>[]|\x7f";
    for (const char character : refused) {
        std::size_t beeps = 0;
        // Q gives the name a character, without which Alt+B would stop at the error box. It also
        // shows that the field goes on taking input after a refusal.
        EXPECT_EQ(typedName({character, 'Q'}, beeps), "Q") << static_cast<int>(character);
        EXPECT_EQ(beeps, 1u) << static_cast<int>(character);
    }
    std::size_t beeps = 0;
    // Passed as an int outside the loop, because as a char this value is negative where char is
    // signed and would be a different key.
    EXPECT_EQ(typedName({0xE9, 'Q'}, beeps), "Q");
    EXPECT_EQ(beeps, 1u);
}

TEST(AlbumNameField, HoldsAtMostEightCharactersInUpperCase)
{
    std::size_t beeps = 0;
    EXPECT_EQ(typedName({'s', 'u', 'm', 'm', 'e', 'r'}, beeps), "SUMMER");
    EXPECT_EQ(typedName({'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j'}, beeps), "ABCDEFGH");
    EXPECT_EQ(beeps, 2u);
    EXPECT_EQ(typedName({'a', 'b', keys::left, 'x', keys::tab}, beeps), "AX");  // overwrite mode first
}

TEST(AlbumNameField, IsShownInUpperCase)
{
    BuilderDialogRun dialog(letterNames(1));
    dialog.keys({'t', 'r', 'i', 'p', keys::tab, keys::esc, 'y'});
    EXPECT_EQ(dialog.run(), keys::esc);
    // Input 4 is the Tab, read with the focus still in the field, and input 5 is the Esc, read
    // after the focus has left; the text must be the same at both.
    EXPECT_EQ(dialog.viewAtInput(4).text(2, 18, 8), "TRIP    ");
    EXPECT_EQ(dialog.viewAtInput(5).text(2, 18, 8), "TRIP    ");
}

TEST(BuildKey, WithAnEmptyNameShowsTheErrorAndReturnsToTheNameField)
{
    BuilderDialogRun dialog(twelve, std::vector<std::int32_t>(12, 1024));
    // Mark A and F, then Build from photo column 2 with no name.
    dialog.keys({keys::tab, keys::space, keys::tab, keys::down, keys::space, keys::altB, keys::enter, 'a', keys::altB});
    EXPECT_EQ(dialog.run(), keys::altB);
    // Alt+B is read 5, so the box is on screen at read 6, where Enter closes it. The a at read 7
    // goes to the dialog again, and view 7 shows whether the marks and the size outlived the box.
    const platform::ScreenFrame& box = dialog.terminal().frameAtInput(6);
    EXPECT_TRUE(frameShows(box, "An ALBUM filename must be specified before a BUILDING!"));
    EXPECT_TRUE(frameShows(box, " Error! "));
    EXPECT_EQ(dialog.viewAtInput(7).focus(), "name");
    EXPECT_EQ(dialog.viewAtInput(7).albumSize(dialog.sizeRow()), "3");
    EXPECT_EQ(dialog.viewAtInput(7).text(8, 2, 3), "[X]");
    EXPECT_EQ(dialog.viewAtInput(7).text(9, 22, 3), "[X]");
    EXPECT_FALSE(frameShows(dialog.terminal().frameAtInput(7), " Error! "));
    EXPECT_EQ(dialog.marks(), (Marks{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(heldName(dialog), "A");
    // The error box's tone, and no beep.
    ASSERT_EQ(dialog.terminal().tones().size(), 1u);
    EXPECT_EQ(dialog.terminal().tones()[0].frequencyHz, 1000);
    EXPECT_EQ(dialog.terminal().tones()[0].clockTicks, 3);
}

struct ExitCase {
    const char* name;
    std::vector<int> keys;
    int result;
    std::size_t questions;  // how many times "Abandon changes made?" was asked
    std::string focusAtLastKey;  // "" when not looked at
};

void PrintTo(const ExitCase& given, std::ostream* out) { *out << given.name; }

class Leaving : public ::testing::TestWithParam<ExitCase> {};

TEST_P(Leaving, AsksOnlyAfterTheNameWasEdited)
{
    const ExitCase& given = GetParam();
    BuilderDialogRun dialog(twelve);
    dialog.keys(given.keys);
    EXPECT_EQ(dialog.run(), given.result);
    // With the result this pins the script down: a question that failed to appear would end the
    // dialog with keys left unread.
    EXPECT_EQ(dialog.terminal().inputsRead(), given.keys.size());
    std::size_t questions = 0;
    bool questionShown = false;
    for (std::size_t input = 0; input < dialog.terminal().inputsRead(); ++input) {
        const platform::ScreenFrame& frame = dialog.terminal().frameAtInput(input);
        const bool shown = frameShows(frame, "Abandon changes made?") && frameShows(frame, " Warning ");
        // Counts the reads where the question appears, not those where it is still there, so a box
        // open over several reads counts once. With a, Esc, n, Esc, y it is seen at reads 2 and 4
        // and counts twice.
        questions += shown && !questionShown;
        questionShown = shown;
    }
    EXPECT_EQ(questions, given.questions);
    if (!given.focusAtLastKey.empty()) {
        EXPECT_EQ(dialog.viewAtInput(given.keys.size() - 1).focus(), given.focusAtLastKey);
    }
    EXPECT_EQ(dialog.beeps(), 0u);
}

// What counts is that the field was worked in, not that the name differs: Left alone brings the
// question, and so does a letter taken back with Backspace. Marking photos does not. Enter and Esc
// both answer No, so the Alt+B after them still finds the dialog open. From the name field one Up
// reaches Cancel and two reach Build.
INSTANTIATE_TEST_SUITE_P(
    Keys, Leaving,
    ::testing::Values(
        ExitCase{"escAtOnce", {keys::esc}, keys::esc, 0, ""},
        ExitCase{"altCAtOnce", {keys::altC}, keys::altC, 0, ""},
        ExitCase{"escAfterOnlyMarking", {keys::tab, keys::space, keys::down, 'x', keys::esc}, keys::esc, 0, ""},
        ExitCase{"escAfterTypingYes", {'a', keys::esc, 'y'}, keys::esc, 1, ""},
        ExitCase{"escAfterTypingCapitalY", {'a', keys::esc, 'Y'}, keys::esc, 1, ""},
        ExitCase{"escAfterTypingAltY", {'a', keys::esc, keys::altY}, keys::esc, 1, ""},
        ExitCase{"escAfterACursorKey", {keys::left, keys::esc, 'y'}, keys::esc, 1, ""},
        ExitCase{"escAfterTypingAndLeavingTheField", {'a', keys::tab, keys::tab, keys::esc, 'y'}, keys::esc, 1, ""},
        ExitCase{"altCAfterTyping", {'a', keys::altC, 'y'}, keys::altC, 1, ""},
        ExitCase{"enterAnswersNo", {'a', keys::esc, keys::enter, keys::altB}, keys::altB, 1, "name"},
        ExitCase{"nAnswersNo", {'a', keys::esc, 'n', keys::altB}, keys::altB, 1, "name"},
        ExitCase{"escAnswersNo", {'a', keys::esc, keys::esc, keys::altB}, keys::altB, 1, "name"},
        ExitCase{"noKeepsTheFocusOnTheColumn", {'a', keys::tab, keys::down, keys::altC, 'n', keys::altB}, keys::altB, 1,
                 "c1:1"},
        ExitCase{"asksAgainAfterNo", {'a', keys::esc, 'n', keys::esc, 'y'}, keys::esc, 2, ""},
        ExitCase{"anErrorBoxKeepsTheEditsCounted", {'a', keys::backspace, keys::altB, keys::enter, keys::esc, 'y'},
                 keys::esc, 1, ""},
        ExitCase{"enterOnCancel", {keys::up, keys::enter}, keys::altC, 0, ""},
        ExitCase{"enterOnCancelAfterTyping", {'a', keys::up, keys::enter, 'y'}, keys::altC, 1, ""},
        ExitCase{"enterOnBuildWithAName", {'a', keys::up, keys::up, keys::enter}, keys::altB, 0, ""},
        ExitCase{"buildWithANameAndNoMarks", {'a', keys::altB}, keys::altB, 0, ""},
        ExitCase{"buildNeverAsks", {'a', keys::tab, keys::altB}, keys::altB, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BuildKey, EnterOnBuildWithAnEmptyNameShowsTheError)
{
    BuilderDialogRun dialog(twelve);
    dialog.keys({keys::up, keys::up, keys::enter, keys::enter, keys::esc});
    EXPECT_EQ(dialog.run(), keys::esc);
    // The first Enter presses Build and the second, at read 3, closes the box. Esc then leaves
    // without a question, so the error box does not count as an edit.
    EXPECT_TRUE(frameShows(dialog.terminal().frameAtInput(3), "An ALBUM filename must be specified before a BUILDING!"));
    EXPECT_EQ(dialog.viewAtInput(4).focus(), "name");
}

TEST(Hooks, AreRemovedWhenTheDialogEnds)
{
    BuilderDialogRun dialog(twelve);
    dialog.keys({keys::esc}).run();
    // Hooks are looked up by key alone, with no dialog named, so one left behind would still be
    // found after this dialog is gone.
    EXPECT_EQ(kit::keyHookFor(keys::space), nullptr);
    EXPECT_EQ(kit::keyHookFor(builder::recomputeKey), nullptr);
}

// Window rows and columns of the photos: column c's marks stand at 2, 22,
// 41 and 59, its names five columns on.
constexpr int photoColumnAt[] = {2, 22, 41, 59};

TEST(Mouse, AClickOnAPhotoMovesTheCursorAndLeavesTheMark)
{
    BuilderDialogRun dialog(twelve, {}, true);
    dialog.keys({keys::tab, keys::space});   // A marked
    dialog.click(8, photoColumnAt[0] + 6);   // on A's name
    dialog.click(9, photoColumnAt[0]);       // on E's mark box
    dialog.click(10, photoColumnAt[1] + 8);  // on J, in column 2
    dialog.keys({keys::space, keys::esc});
    EXPECT_EQ(dialog.run(), keys::esc);
    // A click takes up one read like a key. Tab and Space are reads 0 and 1 and the clicks 2 to 4,
    // so views 3, 4 and 5 each show the state after one more click. E stays unmarked although its
    // mark box was clicked, and J gets its mark from the Space.
    EXPECT_EQ(dialog.viewAtInput(3).focus(), "c1:0");
    EXPECT_EQ(dialog.viewAtInput(4).focus(), "c1:1");
    EXPECT_EQ(dialog.viewAtInput(5).focus(), "c2:2");
    EXPECT_EQ(dialog.marks(), (Marks{1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}));
    EXPECT_EQ(dialog.beeps(), 0u);
}

struct ClickCase {
    const char* name;
    std::vector<int> keysBefore;
    int row;
    int column;
    std::vector<int> keysAfter;
    int result;
    const char* shownAfterClick;  // text on screen when the next key is read, or null
};

void PrintTo(const ClickCase& given, std::ostream* out) { *out << given.name; }

class ButtonClick : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ButtonClick, ActsAsTheButton)
{
    const ClickCase& given = GetParam();
    BuilderDialogRun dialog(twelve, {}, true);
    dialog.keys(given.keysBefore).click(given.row, given.column).keys(given.keysAfter);
    EXPECT_EQ(dialog.run(), given.result);
    if (given.shownAfterClick) {
        // This is the read after the click, which exists only when the click did not end the
        // dialog; the cases that end at once pass null.
        EXPECT_TRUE(frameShows(dialog.terminal().frameAtInput(given.keysBefore.size() + 1), given.shownAfterClick));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, ButtonClick,
    ::testing::Values(ClickCase{"buildWithAName", {'a'}, 2, 68, {}, keys::altB, nullptr},
                      ClickCase{"buildFromAColumn", {'a', keys::tab, keys::space}, 2, 67, {}, keys::altB, nullptr},
                      ClickCase{"buildWithoutAName", {}, 2, 70, {keys::enter, keys::esc}, keys::esc,
                                "An ALBUM filename must be specified before a BUILDING!"},
                      ClickCase{"cancel", {}, 5, 71, {}, keys::altC, nullptr},
                      ClickCase{"cancelAfterTyping", {'a'}, 5, 66, {'y'}, keys::altC, "Abandon changes made?"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Mouse, AClickOnTheNameFieldFocusesIt)
{
    BuilderDialogRun dialog(twelve, {}, true);
    dialog.keys({keys::tab}).click(2, 20).keys({'k', keys::altB});
    EXPECT_EQ(dialog.run(), keys::altB);
    EXPECT_EQ(dialog.viewAtInput(2).focus(), "name");
    // The click lands in the field's third cell, as the field starts at column 18, yet the name is
    // K with nothing before it.
    EXPECT_EQ(heldName(dialog), "K");
}

}  // namespace
}  // namespace kestrova::testing
