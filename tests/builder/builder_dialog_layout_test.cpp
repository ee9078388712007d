/*
 * Checks where the album builder's dialog draws its parts and in which order the focus visits
 * them. Each test makes a BuilderDialogRun over made-up photo names, queues keys that end in Esc,
 * calls run() and then reads back the frames the headless terminal kept, one per input read. The
 * frame of input 0 shows the screen before any key took effect, so a pure layout test needs
 * nothing but Esc. Rows and columns in the expectations count from the window's top-left frame
 * corner, not from the screen's.
 */
#include <gtest/gtest.h>

#include "builder/builder_dialog.h"
#include "builder_dialog_run.h"
#include "platform/pc_keys.h"
#include "support/scoped_locale.h"

namespace kestrova::testing {
namespace {

// The name field is the eight blank cells 18 to 25, so the fixed ".ALB" follows at column 26. Four
// photos fill exactly one row, which shows where each photo column starts.
TEST(BuilderLayout, FixedElementsStandWhereTheBuilderPutsThem)
{
    BuilderDialogRun dialog(letterNames(4));
    dialog.keys({keys::esc});
    EXPECT_EQ(dialog.run(), keys::esc);
    const DialogView view = dialog.viewAtInput(0);
    // Without a window the place stays at -1, -1 and the reads below would hit unrelated cells, so
    // the test stops here.
    ASSERT_TRUE(view.shown());
    EXPECT_EQ(view.text(2, 2, 15), "Album filename:");
    EXPECT_EQ(view.text(2, 18, 8), "        ");
    EXPECT_EQ(view.text(2, 26, 4), ".ALB");
    EXPECT_EQ(view.text(2, 66, 7), " Build ");
    EXPECT_EQ(view.text(5, 66, 8), " Cancel ");
    EXPECT_EQ(view.text(7, 2, 13), "Photo Images:");
    EXPECT_EQ(view.text(8, 2, 10), "[ ]  A.GIF");
    EXPECT_EQ(view.text(8, 22, 10), "[ ]  B.GIF");
    EXPECT_EQ(view.text(8, 41, 10), "[ ]  C.GIF");
    EXPECT_EQ(view.text(8, 59, 10), "[ ]  D.GIF");
    EXPECT_EQ(view.focus(), "name");
}

// The expected row is 9 plus the number of photo rows at four photos a row: 4 photos give 10, 5
// give 11, 9 give 12 and 48 give 21.
struct SizeRowCase {
    std::size_t photos;
    int row;
};

class SizeRow : public ::testing::TestWithParam<SizeRowCase> {};

// One blank row between the last row of photos and the size row, and every
// row on screen, 48 photos included.
TEST_P(SizeRow, StandsBelowTheLastPhotoRow)
{
    const std::size_t photos = GetParam().photos;
    const int row = GetParam().row;
    BuilderDialogRun dialog(letterNames(photos));
    dialog.keys({keys::esc}).run();
    const DialogView view = dialog.viewAtInput(0);
    ASSERT_TRUE(view.shown());
    EXPECT_EQ(view.text(row, 2, 22), "Album filesize:     1k");
    EXPECT_EQ(view.text(row - 1, 1, 76), std::string(76, ' '));
    EXPECT_NE(view.text(row - 2, 2, 3), "   ");  // the last photo row
    const std::string last = letterNames(photos).back();
    const int lastColumns[] = {2, 22, 41, 59};
    // Photos run across before they run down, so the last one, k = photos - 1, stands in row 8 + k
    // / 4 and column k % 4. The 5 steps over "[ ]  " to the name. With 29 photos k is 28: row 15,
    // first column, name from column 7.
    EXPECT_EQ(view.text(8 + static_cast<int>((photos - 1) / 4), lastColumns[(photos - 1) % 4] + 5, static_cast<int>(last.size())),
              last);
}

// The counts lie on both sides of a full row (4 and 5, 8 and 9), where a rounding mistake would
// show; 48 fills twelve rows.
INSTANTIATE_TEST_SUITE_P(Photos, SizeRow,
                         ::testing::Values(SizeRowCase{4, 10}, SizeRowCase{5, 11}, SizeRowCase{8, 11},
                                           SizeRowCase{9, 12}, SizeRowCase{29, 17}, SizeRowCase{48, 21}),
                         [](const auto& info) { return std::to_string(info.param.photos) + "Photos"; });

TEST(BuilderLayout, FortyEightPhotosFitTheScreen)
{
    BuilderDialogRun dialog(letterNames(48));
    dialog.keys({keys::esc}).run();
    const platform::ScreenFrame& frame = dialog.terminal().frameAtInput(0);
    const DialogView view(frame);
    ASSERT_TRUE(view.shown());
    // The window's bottom frame line is still on the screen, below the size row.
    bool bottomShown = false;
    // 0xC8 is the double-line bottom-left corner in code page 437. The cast matters because a
    // signed char would hold it as a negative number and never equal 0xC8. The search starts at
    // row 22, just below the size row, and ends with the screen.
    for (int row = 22; view.place().top + row < frame.rows; ++row)
        bottomShown = bottomShown || static_cast<unsigned char>(view.text(row, 0, 1)[0]) == 0xC8;
    EXPECT_TRUE(bottomShown);
    EXPECT_EQ(view.text(21, 2, 22), "Album filesize:     1k");
    // Photo 48 has index 47: row 8 + 47 / 4 = 19, fourth column, name at 59 + 5 = 64.
    EXPECT_EQ(view.text(19, 64, 6), "BV.GIF");
}

// The focus list needs one entry more than the key list, because the Esc added by the test is read
// as an input too.
struct FocusCase {
    const char* name;
    std::size_t photos;
    std::vector<int> keys;  // Esc follows
    std::vector<std::string> focus;  // at each key read, Esc included
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FocusCase. Failures then print the case's name.
void PrintTo(const FocusCase& given, std::ostream* out) { *out << given.name; }

class FocusOrder : public ::testing::TestWithParam<FocusCase> {};

TEST_P(FocusOrder, PassesOverSwitchedOffColumns)
{
    const FocusCase& given = GetParam();
    BuilderDialogRun dialog(letterNames(given.photos));
    dialog.keys(given.keys).keys({keys::esc});
    EXPECT_EQ(dialog.run(), keys::esc);
    std::vector<std::string> focus;
    // A frame shows the screen before its key acts, so entry 0 is the starting focus and entry i
    // is the effect of key i - 1.
    for (std::size_t input = 0; input < dialog.terminal().inputsRead(); ++input)
        focus.push_back(dialog.viewAtInput(input).focus());
    EXPECT_EQ(focus, given.focus);
    EXPECT_EQ(dialog.beeps(), 0u);
}

const std::vector<int> fourTabs{keys::tab, keys::tab, keys::tab, keys::tab};

// The photo count decides how deep a column is. Twelve photos put three in each, so Up from c1:0
// wraps to c1:2; five put two in the first column and one in the others. The name of a case
// becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, FocusOrder,
    ::testing::Values(
        FocusCase{"onePhoto", 1, fourTabs, {"name", "c1:0", "build", "cancel", "name"}},
        FocusCase{"twoPhotos", 2, fourTabs, {"name", "c1:0", "c2:0", "build", "cancel"}},
        FocusCase{"threePhotos", 3, {keys::tab, keys::tab, keys::tab, keys::tab, keys::tab, keys::tab},
                  {"name", "c1:0", "c2:0", "c3:0", "build", "cancel", "name"}},
        FocusCase{"fourPhotos", 4, {keys::tab, keys::tab, keys::tab, keys::tab, keys::tab, keys::tab, keys::tab},
                  {"name", "c1:0", "c2:0", "c3:0", "c4:0", "build", "cancel", "name"}},
        FocusCase{"shiftTabBackwards", 1, {keys::shiftTab, keys::shiftTab, keys::shiftTab, keys::shiftTab},
                  {"name", "cancel", "build", "c1:0", "name"}},
        FocusCase{"upFromTheNameGoesToCancel", 5, {keys::up}, {"name", "cancel"}},
        FocusCase{"downAndEnterFromTheNameGoOn", 5, {keys::down, keys::shiftTab, keys::enter}, {"name", "c1:0", "name", "c1:0"}},
        FocusCase{"buttonsMoveWithArrows", 2, {keys::up, keys::left, keys::right, keys::down, keys::up, keys::right},
                  {"name", "cancel", "build", "cancel", "name", "cancel", "name"}},
        FocusCase{"downAndUpWrapInsideAColumn", 12, {keys::tab, keys::up, keys::down, keys::down, keys::down, keys::down},
                  {"name", "c1:0", "c1:2", "c1:0", "c1:1", "c1:2", "c1:0"}},
        FocusCase{"aColumnOfOneStaysOnIt", 4, {keys::tab, keys::tab, keys::down, keys::up}, {"name", "c1:0", "c2:0", "c2:0", "c2:0"}},
        FocusCase{"enterLeavesAColumn", 5, {keys::tab, keys::down, keys::enter}, {"name", "c1:0", "c1:1", "c2:0"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Nor do they take room: the window reaches three columns beyond the
// Cancel button's shadow (column 74) until the fourth column (to 75) is on.
TEST(BuilderLayout, SwitchedOffColumnsAreNotDrawn)
{
    // The right frame line stands three columns past the widest content: 74 + 3 = 77 gives 78
    // columns counted from 0, and 75 + 3 = 78 gives 79.
    for (std::size_t photos = 1; photos <= 4; ++photos) {
        BuilderDialogRun dialog(letterNames(photos));
        dialog.keys({keys::esc}).run();
        const DialogView view = dialog.viewAtInput(0);
        EXPECT_EQ(view.width(), photos < 4 ? 78 : 79) << photos << " photos";
        const std::string row = view.text(8, 1, 76);
        std::size_t boxes = 0;
        for (std::size_t at = row.find("[ ]"); at != std::string::npos; at = row.find("[ ]", at + 1))
            ++boxes;
        EXPECT_EQ(boxes, photos) << photos << " photos: " << row;
    }
}

// Twelve characters of a name are shown; the rest would run into the next
// column.
TEST(BuilderLayout, ALongNameIsCutToItsColumn)
{
    // The long name is third in the list so that it lands in column 3, with a neighbour on its
    // right that an overrun would damage. Its 5 + 12 cells end at column 57, and 58 stays blank.
    BuilderDialogRun dialog({"A.GIF", "B.GIF", "VERYLONGNAME.GIF", "Z.GIF"});
    dialog.keys({keys::tab, keys::tab, keys::tab, keys::esc}).run();
    for (std::size_t input : {std::size_t{0}, std::size_t{3}}) {  // the column without and with the focus
        const DialogView view = dialog.viewAtInput(input);
        EXPECT_EQ(view.text(8, 41, 17), "[ ]  VERYLONGNAME") << input;
        EXPECT_EQ(view.text(8, 58, 1), " ") << input;
        EXPECT_EQ(view.text(8, 59, 10), "[ ]  Z.GIF") << input;
    }
    EXPECT_EQ(dialog.viewAtInput(3).focus(), "c3:0");
}

// The photo columns are not evenly spaced, so the gaps after the 17 cells of an entry are three,
// two and one blanks.
TEST(BuilderLayout, LongNamesInEveryColumnStayInTheirOwn)
{
    BuilderDialogRun dialog({"AVERYLONGNAME.GIF", "BVERYLONGNAME.GIF", "CVERYLONGNAME.GIF", "DVERYLONGNAME.GIF"});
    dialog.keys({keys::esc}).run();
    EXPECT_EQ(dialog.viewAtInput(0).text(8, 2, 74),
              "[ ]  AVERYLONGNAM   [ ]  BVERYLONGNAM  [ ]  CVERYLONGNAM [ ]  DVERYLONGNAM");
}

// In a UTF-8 locale a name shows as its characters, cut to the column by
// characters; in any other locale byte for byte, as always. The stored
// name is never changed.
TEST(BuilderLayout, NamesShowAsTheirCharactersInAUtf8Locale)
{
    // A hex escape takes in every hex digit that follows it. The letters after these escapes, t
    // and L, are not hex digits; a name going on with A to F would need the literal split.
    const std::string ete = "\xC3\xA9t\xC3\xA9.GIF";                   // été.GIF
    const std::string longer = "\xC3\xA9\xC3\xA9\xC3\xA9LONGNAME.GIF";  // ééé and 12 more
    struct Case {
        const char* locale;
        std::string first;   // the first column's cells
        std::string second;  // the second's
    };
    // Byte 0x82 is é in code page 437. The first name has 7 characters but 9 bytes, so it is
    // padded with 5 blanks in UTF-8 and with 3 in the C locale. The second is cut after 12
    // characters or 12 bytes.
    const Case cases[] = {
        {"C.UTF-8", "[ ]  \x82t\x82.GIF     ", "[ ]  \x82\x82\x82LONGNAME."},
        {"C", "[ ]  " + ete + "   ", "[ ]  " + longer.substr(0, 12)},
    };
    for (const Case& c : cases) {
        // Set before the dialog is built and drawn, and kept for this round only.
        const ScopedLocale locale(c.locale);
        BuilderDialogRun dialog({ete, longer});
        dialog.keys({keys::esc}).run();
        const DialogView view = dialog.viewAtInput(0);
        EXPECT_EQ(view.text(8, 2, 17), c.first) << c.locale;
        EXPECT_EQ(view.text(8, 22, 17), c.second) << c.locale;
        EXPECT_EQ(dialog.builderDialog().photos().front().name, ete);
    }
}

}  // namespace
}  // namespace kestrova::testing
