// What the album browser does with the photos: Extract writes the marked ones
// (or the one under the cursor) byte for byte with their stored stamps; F3
// shows one over the view and leaves the view as it was; a damaged photo is
// refused by both, and says so from then on.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "album_browser_run.h"
#include "platform/dos_stamp.h"
#include "platform/picture/picture.h"
#include "sample_photos.h"

namespace kestrova::testing {
namespace {

const int f3 = keys::functionKey(3);
const int extract = browser::altE;

const std::vector<CraftedPhoto> threePhotos{
    {"ONE.GIF", randomBytes(3000, 1), 0x5A2C, 0x6B52},
    {"TWO.GIF", randomBytes(300000, 2), 0x4E21, 0x0000},
    {"THREE.GIF", randomBytes(5, 3), 0x0021, 0x0001},
};
constexpr int statusRow = 9;

// Each named photo is in the folder with its bytes and its stored stamp.
void expectExtracted(const ScratchDir& folder, const std::vector<CraftedPhoto>& photos)
{
    for (const CraftedPhoto& photo : photos) {
        SCOPED_TRACE(photo.name);
        EXPECT_EQ(readFile(folder.file(photo.name)), photo.data);
        EXPECT_EQ(platform::stampFromTime(modificationTime(folder.file(photo.name))),
                  (platform::DosStamp{photo.date, photo.time}));
    }
}

// The second photo's last byte changed: its checksum no longer holds.
Bytes albumWithDamagedSecond()
{
    Bytes album = craftAlbum(threePhotos);
    album[entryOffsetOf(album, 2) - 1] ^= 0x01;
    return album;
}

TEST(BrowserExtraction, WritesTheMarkedPhotosWithTheirStamps)
{
    AlbumBrowserRun browse(craftAlbum(threePhotos));
    browse.keys({keys::space, keys::end, keys::space, extract, keys::esc});
    EXPECT_EQ(browse.run(), browser::BrowseEnding::left);
    EXPECT_EQ(browse.target().names(), (std::vector<std::string>{"ONE.GIF", "THREE.GIF"}));
    expectExtracted(browse.target(), {threePhotos[0], threePhotos[2]});
    // The marks of the photos written are gone; the view stays on.
    EXPECT_EQ(browse.viewAtInput(4).status(statusRow), "2 photos written");
    EXPECT_EQ(browse.viewAtInput(4).photoRow(0).substr(0, 40), "[ ]  ONE.GIF        [ ]  TWO.GIF       [");
    EXPECT_EQ(browse.browser().marks(), (std::vector<std::int16_t>{0, 0, 0}));
}

// With nothing marked, the photo under the cursor; a file of its name is
// replaced whole, keeping its mode; Extract pressed from its button.
TEST(BrowserExtraction, WritesThePhotoUnderTheCursorOverAnOlderFile)
{
    AlbumBrowserRun browse(craftAlbum(threePhotos));
    writeFile(browse.target().file("TWO.GIF"), textBytes("older"));
    ASSERT_EQ(::chmod(browse.target().file("TWO.GIF").c_str(), 0640), 0);
    browse.keys({keys::right, keys::tab, keys::enter, keys::esc});
    EXPECT_EQ(browse.run(), browser::BrowseEnding::left);
    EXPECT_EQ(browse.target().names(), (std::vector<std::string>{"TWO.GIF"}));
    expectExtracted(browse.target(), {threePhotos[1]});
    struct stat status {};
    ASSERT_EQ(::stat(browse.target().file("TWO.GIF").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(browse.viewAtInput(3).status(statusRow), "1 photo written");
}

// The damaged photo stops the rest of that extraction with the error box;
// the view goes on, the photo is shown as damaged, and the run ends with
// the failure told.
TEST(BrowserExtraction, ADamagedPhotoStopsTheRestAndTheViewGoesOn)
{
    AlbumBrowserRun browse(albumWithDamagedSecond());
    browse.keys({keys::space, keys::right, keys::space, keys::right, keys::space, extract, keys::enter,
                 keys::left, keys::esc});
    EXPECT_EQ(browse.run(), browser::BrowseEnding::extractionFailed);
    EXPECT_EQ(browse.target().names(), (std::vector<std::string>{"ONE.GIF"}));
    expectExtracted(browse.target(), {threePhotos[0]});
    EXPECT_TRUE(frameShows(browse.terminal().frameAtInput(6), "Unable to extract photo 'TWO.GIF'! Aborting."));
    EXPECT_EQ(browse.viewAtInput(7).status(statusRow), "1 of 3 photos written");
    EXPECT_EQ(browse.browser().marks(), (std::vector<std::int16_t>{0, 1, 1}));
    const std::string status = browse.viewAtInput(8).status(statusRow);
    EXPECT_EQ(status.substr(0, 51), "TWO.GIF  300000 bytes  2019-01-01 00:00:00  damaged");
    EXPECT_EQ(status.substr(66), "2 marked");
    EXPECT_TRUE(browse.browser().isDamaged(1));
    EXPECT_FALSE(browse.browser().isDamaged(0));
}

TEST(BrowserPreview, ADamagedPhotoIsNotShownAndSaysSo)
{
    AlbumBrowserRun browse(albumWithDamagedSecond());
    browse.keys({keys::right, f3, keys::enter, keys::esc});
    EXPECT_EQ(browse.run(), browser::BrowseEnding::left);
    EXPECT_TRUE(frameShows(browse.terminal().frameAtInput(2), "Unable to show photo 'TWO.GIF'!"));
    EXPECT_EQ(browse.viewAtInput(1).status(statusRow), "TWO.GIF  300000 bytes  2019-01-01 00:00:00");
    EXPECT_EQ(browse.viewAtInput(3).status(statusRow), "TWO.GIF  300000 bytes  2019-01-01 00:00:00  damaged");
    EXPECT_TRUE(browse.target().names().empty());
}

// Sample photos: F3 shows the one under the cursor in a window of its name,
// whatever the focus; any key closes it, and the view is then cell for cell
// what it was, whichever element had the focus.
TEST(BrowserPreview, ShowsThePhotoAndClosingLeavesTheViewAsItWas)
{
    ASSERT_EQ(platform::picturesUnavailable(), std::nullopt) << "giflib and chafa must be installed";
    std::vector<CraftedPhoto> photos;
    for (const samples::SamplePhoto& photo : samples::demoPhotos())
        photos.push_back({photo.name, samples::sampleGif(photo)});
    AlbumBrowserRun browse(craftAlbum(photos));
    browse.keys({keys::right, keys::space, f3, keys::esc, keys::tab, f3, 'q', keys::esc});
    EXPECT_EQ(browse.run(), browser::BrowseEnding::left);
    const std::string second = std::string(" ") + samples::demoPhotos()[1].name + " ";
    for (const std::size_t atF3 : {2u, 5u}) {
        SCOPED_TRACE(atF3);
        const platform::ScreenFrame& before = browse.terminal().frameAtInput(atF3);
        const platform::ScreenFrame& preview = browse.terminal().frameAtInput(atF3 + 1);
        const platform::ScreenFrame& after = browse.terminal().frameAtInput(atF3 + 2);
        EXPECT_TRUE(frameShows(preview, second));
        EXPECT_TRUE(frameShows(preview, " pixels, "));
        EXPECT_NE(preview.cells, before.cells);
        EXPECT_EQ(after.cells, before.cells);
        EXPECT_EQ(after.cursor.row, before.cursor.row);
        EXPECT_EQ(after.cursor.column, before.cursor.column);
        EXPECT_EQ(after.cursor.visible, before.cursor.visible);
    }
    EXPECT_EQ(browse.beeps(), 0u);
    EXPECT_TRUE(browse.target().names().empty());
}

}  // namespace
}  // namespace kestrova::testing
