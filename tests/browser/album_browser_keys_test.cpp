// The album browser's keys and clicks: what moves the cursor and the focus,
// what marks, and what beeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "album_browser_run.h"
#include "support/faulty_file_services.h"

namespace kestrova::testing {
namespace {

// ZEBRA APPLE MANGO APRICOT in the first row, KIWI BANANA in the second.
const std::vector<CraftedPhoto> sixPhotos{
    {"ZEBRA.GIF", randomBytes(10, 1)}, {"APPLE.GIF", randomBytes(20, 2)},  {"MANGO.GIF", randomBytes(30, 3)},
    {"APRICOT.GIF", randomBytes(40, 4)}, {"KIWI.GIF", randomBytes(50, 5)}, {"BANANA.GIF", randomBytes(60, 6)},
};
// Holds for six photos only: they fill window rows 7 and 8, row 9 is blank and the status line
// follows. More rows of photos push it further down.
constexpr int statusRow = 10;
// Window row and column of the text cursor when the button has the focus. It stands on the first
// letter, one column after the button's leading blank at 66.
const std::pair<int, int> onExtract{2, 67};
const std::pair<int, int> onClose{4, 67};

// One script and what must hold after it. No beeps and six clear marks are the defaults, so a row
// states them only where its keys change them.
struct KeyCase {
    const char* name;
    std::vector<int> keys;  // Esc follows
    std::string underCursor;
    std::pair<int, int> focus;  // where the text cursor stands
    std::size_t beeps = 0;
    std::vector<std::int16_t> marks = std::vector<std::int16_t>(6, 0);
};

void PrintTo(const KeyCase& given, std::ostream* out) { *out << given.name; }

class BrowserKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(BrowserKeys, MoveMarkOrBeep)
{
    const KeyCase& given = GetParam();
    AlbumBrowserRun browse(craftAlbum(sixPhotos));
    browse.keys(given.keys).keys({keys::esc});
    EXPECT_EQ(browse.run(), browser::BrowseEnding::left);
    // Frames are counted from zero, one for each input read. After two keys, index 2 is the frame
    // at the Esc that follows, so it shows the effect of both.
    const BrowserView view = browse.viewAtInput(given.keys.size());
    const std::string status = view.status(statusRow);
    EXPECT_EQ(status.substr(0, status.find(' ')), given.underCursor);
    EXPECT_EQ(view.cursor(), given.focus);
    EXPECT_EQ(browse.beeps(), given.beeps);
    EXPECT_EQ(browse.browser().marks(), given.marks);
    EXPECT_TRUE(browse.target().names().empty());
}

// Photos count from 0 in album order, four to a row. End goes to 5, two Lefts to 3, the end of the
// first row, and Right on to 4, KIWI. Right then Up starts from APPLE and lands on BANANA, the
// last in that column. The letter A reaches APPLE, then APRICOT, then wraps back to APPLE.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrowserKeys,
    ::testing::Values(
        KeyCase{"nothingPressed", {}, "ZEBRA.GIF", {7, 3}},
        KeyCase{"rightGoesAcrossTheRow", {keys::right, keys::right}, "MANGO.GIF", {7, 42}},
        KeyCase{"rightAtTheRowsEndGoesOnToTheNext", {keys::end, keys::left, keys::left, keys::right}, "KIWI.GIF",
                {8, 3}},
        KeyCase{"leftOnTheFirstGoesToTheLast", {keys::left}, "BANANA.GIF", {8, 23}},
        KeyCase{"downGoesARow", {keys::down}, "KIWI.GIF", {8, 3}},
        KeyCase{"upOnTheFirstRowGoesToTheColumnsLast", {keys::right, keys::up}, "BANANA.GIF", {8, 23}},
        KeyCase{"pageDownOnTheOnlyPageGoesToTheLast", {keys::pageDown}, "BANANA.GIF", {8, 23}},
        KeyCase{"pageUpOnTheOnlyPageGoesToTheFirst", {keys::end, keys::pageUp}, "ZEBRA.GIF", {7, 3}},
        KeyCase{"endAndHome", {keys::end, keys::home}, "ZEBRA.GIF", {7, 3}},
        KeyCase{"aLetterGoesToTheNextPhotoWithIt", {'a', 'A'}, "APRICOT.GIF", {7, 60}},
        KeyCase{"andRoundToTheFirst", {'a', 'a', 'a'}, "APPLE.GIF", {7, 23}},
        KeyCase{"aLetterNoPhotoBeginsWithBeeps", {'q'}, "ZEBRA.GIF", {7, 3}, 1},
        KeyCase{"spaceTogglesTheMark", {keys::space, keys::right, keys::space, keys::space}, "APPLE.GIF", {7, 23},
                0, {1, 0, 0, 0, 0, 0}},
        KeyCase{"tabGoesToExtract", {keys::right, keys::tab}, "APPLE.GIF", onExtract},
        KeyCase{"shiftTabGoesToClose", {keys::shiftTab}, "ZEBRA.GIF", onClose},
        KeyCase{"tabGoesRoundToThePhotos", {keys::tab, keys::tab, keys::tab}, "ZEBRA.GIF", {7, 3}},
        KeyCase{"rightOnAButtonIsTab", {keys::tab, keys::right}, "ZEBRA.GIF", onClose},
        KeyCase{"enterOnThePhotosGoesToExtract", {keys::enter}, "ZEBRA.GIF", onExtract},
        KeyCase{"cursorKeysOnAButtonBeep", {keys::tab, keys::home, keys::pageDown, keys::space}, "ZEBRA.GIF",
                onExtract, 3},
        KeyCase{"keysNothingUsesBeep",
                {keys::functionKey(5), keys::insert, keys::del, keys::backspace, keys::altB, keys::unassigned},
                "ZEBRA.GIF", {7, 3}, 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BrowserKeys, CloseAndAltCLeaveAsEscDoes)
{
    // No Esc is added here, so each script has to end the view by itself.
    for (const std::vector<int>& leave : {std::vector<int>{keys::altC}, std::vector<int>{keys::shiftTab, keys::enter},
                                          std::vector<int>{keys::leaveUnseen}}) {
        AlbumBrowserRun browse(craftAlbum(sixPhotos));
        browse.keys(leave);
        EXPECT_EQ(browse.run(), browser::BrowseEnding::left);
        EXPECT_EQ(browse.terminal().inputLeft(), 0u);
        EXPECT_EQ(browse.beeps(), 0u);
    }
}

// The window stands at row 5, column 0. A click on a photo moves the cursor
// there; a click on Extract writes that photo; one on Close leaves.
TEST(BrowserClicks, MoveTheCursorAndPressTheButtons)
{
    AlbumBrowserRun browse(craftAlbum(sixPhotos), true);
    // Screen cells are the window's corner plus a window cell. The 14-row window is centred on 25
    // rows, (25 - 14) / 2 = 5. The first click hits screen row 13, column 28: the second row of
    // photos, 6 columns past the mark box at 22, inside the name BANANA.GIF.
    browse.click(5 + 8, 2 + 20 + 6).click(5 + 2, 66 + 3).click(5 + 4, 66 + 1);
    EXPECT_EQ(browse.run(), browser::BrowseEnding::left);
    EXPECT_EQ(browse.viewAtInput(1).status(statusRow).substr(0, 10), "BANANA.GIF");
    EXPECT_EQ(browse.target().names(), (std::vector<std::string>{"BANANA.GIF"}));
    EXPECT_EQ(browse.viewAtInput(2).status(statusRow), "1 photo written");
    // Extract took the photo under the cursor without a mark and left none behind.
    EXPECT_EQ(browse.browser().marks(), std::vector<std::int16_t>(6, 0));
}

// A view that cannot open its window says so; it is not taken for one that
// was left after nothing went wrong.
TEST(BrowserStart, WithoutMemoryForItsWindowTheViewSaysItCouldNotStart)
{
    // Must be built before the heap starts refusing, so that the album is already open and the
    // refusal falls within run.
    AlbumBrowserRun browse(craftAlbum(sixPhotos));
    browse.keys({keys::esc});
    RefusingHeap heap;
    heap.refuseEverything();
    const platform::ScopedHeap refusing(heap);
    EXPECT_EQ(browse.run(), browser::BrowseEnding::couldNotStart);
    EXPECT_EQ(browse.terminal().inputsRead(), 0u);
}

}  // namespace
}  // namespace kestrova::testing
