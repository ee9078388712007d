// The album browser's window cell by cell: the photos in album order under
// the album's name with its count and size, a page of twelve rows of four at
// a time, the marks, and the status line of the photo under the cursor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "album_browser_run.h"

namespace kestrova::testing {
namespace {

// A row of the page: 74 columns from the first mark box to the last name's end.
std::string photoRow(const std::vector<std::string>& items)
{
    constexpr int starts[] = {0, 20, 39, 57};
    std::string row(74, ' ');
    for (std::size_t column = 0; column < items.size(); ++column)
        row.replace(static_cast<std::size_t>(starts[column]), items[column].size(), items[column]);
    return row;
}

// Album order, not the builder's sorted order, and a name stored twice.
const std::vector<CraftedPhoto> fivePhotos{
    {"ZEBRA.GIF", randomBytes(3000, 1), 0x5A2C, 0x6B52},
    {"APPLE.GIF", randomBytes(1024, 2), 0x0021, 0x0000},
    {"MANGO.GIF", randomBytes(5, 3)},
    {"APPLE.GIF", randomBytes(77, 4), 0x5A2D, 0x6B53},
    {"KIWI.GIF", randomBytes(100000, 5)},
};

TEST(BrowserView, ListsThePhotosInAlbumOrderUnderTheAlbumsName)
{
    const Bytes album = craftAlbum(fivePhotos);
    AlbumBrowserRun browse(album);
    browse.keys({keys::esc});
    EXPECT_EQ(browse.run(), browser::BrowseEnding::left);
    const BrowserView view = browse.viewAtInput(0);
    ASSERT_TRUE(view.shown());
    // Rows 0 to 10, the hint's two and the frame: 14 rows, centred; 79 columns.
    EXPECT_EQ(view.top(), (25 - 14) / 2);
    EXPECT_EQ(view.left(), 0);
    EXPECT_EQ(view.text(2, 2, 21), "  Album photos:     5");
    const std::string kilobytes = std::to_string((album.size() + 1023) / 1024);
    EXPECT_EQ(view.text(3, 2, 22), "Album filesize: " + std::string(5 - kilobytes.size(), ' ') + kilobytes + "k");
    EXPECT_EQ(view.text(6, 2, 13), "Photo Images:");
    EXPECT_EQ(view.photoRow(0),
              photoRow({"[ ]  ZEBRA.GIF", "[ ]  APPLE.GIF", "[ ]  MANGO.GIF", "[ ]  APPLE.GIF"}));
    EXPECT_EQ(view.photoRow(1), photoRow({"[ ]  KIWI.GIF"}));
    EXPECT_EQ(view.text(9, 1, 77), std::string(77, ' '));
    EXPECT_EQ(view.status(10), "ZEBRA.GIF  3000 bytes  2025-01-12 13:26:36");
    EXPECT_EQ(view.text(12, 28, 23), "Mark List with Spacebar");
    EXPECT_EQ(view.text(2, 66, 9), " Extract ");
    EXPECT_EQ(view.text(4, 66, 7), " Close ");
    // The cursor on the first photo's mark, in the focus colour.
    EXPECT_EQ(view.cursor(), std::make_pair(7, 3));
    EXPECT_EQ(view.attribute(7, 2), 0x70);
    EXPECT_EQ(view.attribute(7, 22), 0x17);
}

// Each photo of a name has its own place, size and date.
TEST(BrowserView, TheStatusLineFollowsTheCursorAndCountsTheMarks)
{
    AlbumBrowserRun browse(craftAlbum(fivePhotos));
    browse.keys({keys::right, keys::space, keys::right, keys::right, keys::space, 'k', keys::space, keys::esc});
    browse.run();
    EXPECT_EQ(browse.viewAtInput(1).status(10), "APPLE.GIF  1024 bytes  1980-01-01 00:00:00");
    const std::string marked = browse.viewAtInput(2).status(10);
    EXPECT_EQ(marked.substr(0, 42), "APPLE.GIF  1024 bytes  1980-01-01 00:00:00");
    EXPECT_EQ(marked.substr(66), "1 marked");
    EXPECT_EQ(browse.viewAtInput(4).status(10).substr(0, 40), "APPLE.GIF  77 bytes  2025-01-13 13:26:38");
    EXPECT_EQ(browse.viewAtInput(5).status(10).substr(66), "2 marked");
    EXPECT_EQ(browse.viewAtInput(5).photoRow(0),
              photoRow({"[ ]  ZEBRA.GIF", "[X]  APPLE.GIF", "[ ]  MANGO.GIF", "[X]  APPLE.GIF"}));
    EXPECT_EQ(browse.viewAtInput(7).status(10).substr(0, 8), "KIWI.GIF");
    EXPECT_EQ(browse.viewAtInput(7).photoRow(1), photoRow({"[X]  KIWI.GIF"}));
    EXPECT_EQ(browse.browser().marks(), (std::vector<std::int16_t>{0, 1, 0, 1, 1}));
}

// 130 photos: eleven pages of 48 and one of two, every one of them reachable.
TEST(BrowserView, PagesOfFortyEightReachEveryPhoto)
{
    AlbumBrowserRun browse(craftAlbum(numberedPhotos(130)));
    std::vector<int> toRow11(11, keys::down);
    browse.keys(toRow11).keys({keys::down, keys::pageDown, keys::end, keys::space, keys::up, keys::home, keys::esc});
    browse.run();
    const BrowserView first = browse.viewAtInput(0);
    // Twelve photo rows: the window takes 24 rows, from the top, so that an
    // 80x24 terminal shows it whole.
    EXPECT_EQ(first.top(), 0);
    EXPECT_EQ(first.text(23, 0, 1), "\xC8");
    EXPECT_EQ(first.text(2, 2, 21), "  Album photos:   130");
    EXPECT_EQ(first.text(6, 16, 14), "1 to 48 of 130");
    EXPECT_EQ(first.photoRow(0), photoRow({"[ ]  P01.GIF", "[ ]  P02.GIF", "[ ]  P03.GIF", "[ ]  P04.GIF"}));
    EXPECT_EQ(first.photoRow(11), photoRow({"[ ]  P45.GIF", "[ ]  P46.GIF", "[ ]  P47.GIF", "[ ]  P48.GIF"}));
    EXPECT_EQ(first.status(20).substr(0, 7), "P01.GIF");

    // Down from the last row of the page turns it.
    const BrowserView second = browse.viewAtInput(12);
    EXPECT_EQ(second.text(6, 16, 15), "49 to 96 of 130");
    EXPECT_EQ(second.photoRow(0), photoRow({"[ ]  P49.GIF", "[ ]  P50.GIF", "[ ]  P51.GIF", "[ ]  P52.GIF"}));
    EXPECT_EQ(second.cursor(), std::make_pair(7, 3));
    EXPECT_EQ(second.status(20).substr(0, 7), "P49.GIF");

    // Page Down: the last page, its two photos alone on it.
    const BrowserView last = browse.viewAtInput(13);
    EXPECT_EQ(last.text(6, 16, 16), "97 to 130 of 130");
    EXPECT_EQ(last.status(20).substr(0, 7), "P97.GIF");
    const BrowserView end = browse.viewAtInput(14);
    EXPECT_EQ(end.photoRow(8), photoRow({"[ ]  P129.GIF", "[ ]  P130.GIF"}));
    EXPECT_EQ(end.cursor(), std::make_pair(7 + 8, 23));
    EXPECT_EQ(end.photoRow(9), std::string(74, ' '));
    EXPECT_EQ(end.text(23, 0, 1), "\xC8");
    EXPECT_EQ(browse.viewAtInput(15).photoRow(8).substr(20, 13), "[X]  P130.GIF");
    EXPECT_EQ(browse.viewAtInput(16).status(20).substr(0, 8), "P126.GIF");
    EXPECT_EQ(browse.viewAtInput(17).text(6, 16, 14), "1 to 48 of 130");
    std::vector<std::int16_t> marks(130, 0);
    marks[129] = 1;
    EXPECT_EQ(browse.browser().marks(), marks);
}

TEST(BrowserView, AnAlbumWithNoPhotosSaysSoAndItsButtonsWork)
{
    AlbumBrowserRun browse(craftAlbum({}));
    browse.keys({keys::functionKey(3), browser::altE, keys::enter, keys::tab, keys::enter});
    EXPECT_EQ(browse.run(), browser::BrowseEnding::left);
    const BrowserView view = browse.viewAtInput(0);
    EXPECT_EQ(view.text(2, 2, 21), "  Album photos:     0");
    EXPECT_EQ(view.status(9), "The album holds no photos.");
    EXPECT_EQ(view.cursor(), std::make_pair(2, 67));  // Extract has the focus
    EXPECT_EQ(browse.beeps(), 3u);                     // F3, Alt+E and Enter on Extract
    EXPECT_TRUE(browse.target().names().empty());
}

}  // namespace
}  // namespace kestrova::testing
