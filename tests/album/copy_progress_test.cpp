// A copy tells its progress after each chunk; a salvage tells how far into
// the file its search has read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "album/album_reader.h"
#include "album/album_salvage.h"
#include "album/album_writer.h"
#include "album/photo_extraction.h"
#include "support/album_bytes.h"
#include "support/scratch_dir.h"
#include "support/store_calls.h"

namespace kestrova::testing {
namespace {

using namespace kestrova::album;
namespace fs = std::filesystem;

// Every figure a copy told.
struct Told {
    std::vector<std::int64_t> bytes;

    CopyProgress progress()
    {
        return {[](void* context, std::int64_t copied) { static_cast<Told*>(context)->bytes.push_back(copied); }, this};
    }
};

class CopyProgressTold : public ::testing::Test {
protected:
    ScratchDir folder;
    WorkingDirectory here{folder.path()};
    // Three chunks of the largest copy buffer and a bit.
    const Bytes photo = randomBytes(3 * largestCopyBuffer + 1000, 11);
    const std::vector<std::int64_t> eachChunk{262144, 524288, 786432, 787432};
    // Into the album, after its header and the photo's entry: each chunk ends
    // where a whole buffer would in the album, the first one short.
    const std::vector<std::int64_t> eachAlbumChunk{262144 - 256, 524288 - 256, 786432 - 256, 787432};
};

TEST_F(CopyProgressTold, AnAppendAndAnExtractionTellEachChunkUpToThePhotosLength)
{
    writeFile("PHOTO.GIF", photo);
    fs::create_directory("out");
    Told appended;
    const platform::FileHandle album = createAlbum("A.ALB");
    ASSERT_GE(album, 0);
    EXPECT_EQ(appendPhoto(album, "PHOTO.GIF", appended.progress()), StoreFault::none);
    EXPECT_EQ(appended.bytes, eachAlbumChunk);

    std::uint16_t count = 0;
    const std::optional<AlbumDirectory> directory = readDirectory(album, count);
    ASSERT_TRUE(directory);
    const platform::FileHolder out(platform::fileServices().openFolder("out"));
    PhotoExtraction extraction(album, directory->entries(), out.get(), AfterFault::stop);
    Told extracted;
    EXPECT_EQ(extraction.extractNext(extracted.progress()), StoreFault::none);
    EXPECT_EQ(extracted.bytes, eachChunk);
    EXPECT_EQ(readFile("out/PHOTO.GIF"), photo);
    closeAlbum(album);
}

// The search reads ahead to check a photo's sum: a large one moves it
// before the photo is reported, and it never goes back, not even while the
// photo is copied out after.
TEST_F(CopyProgressTold, ASalvageTellsHowFarItsSearchHasReadWithinAPhotoAndToTheEnd)
{
    const Bytes large = randomBytes(3 * 1024 * 1024 + 1000, 12);
    const Bytes album = craftAlbum({{"SMALL.GIF", randomBytes(5000, 13)}, {"LARGE.GIF", large}});
    writeFile("A.ALB", album);
    fs::create_directory("out");
    const OpenedAlbum opened = openRegularFile("A.ALB", AlbumAccess::readOnly);
    ASSERT_TRUE(opened.album.isOpen());
    const platform::FileHolder out(platform::fileServices().openFolder("out"));
    Told searched;
    std::size_t toldBeforeLarge = 0;
    const SalvageResult result = salvagePhotos(
        opened.album.get(), out.get(),
        [&](const SalvageFind& find) {
            if (find.savedAs == "LARGE.GIF")
                toldBeforeLarge = searched.bytes.size();
        },
        searched.progress());
    EXPECT_EQ(result.recovered, 2U);

    const auto largeStart = static_cast<std::int64_t>(entryOffsetOf(album, 1) + 128);
    const std::int64_t largeEnd = largeStart + static_cast<std::int64_t>(large.size());
    const std::vector<std::int64_t> before(searched.bytes.begin(),
                                           searched.bytes.begin() + static_cast<std::ptrdiff_t>(toldBeforeLarge));
    EXPECT_TRUE(std::ranges::any_of(before, [&](std::int64_t at) { return at > largeStart && at < largeEnd; }))
        << ::testing::PrintToString(searched.bytes);
    EXPECT_TRUE(std::ranges::is_sorted(searched.bytes)) << "never back: " << ::testing::PrintToString(searched.bytes);
    ASSERT_FALSE(searched.bytes.empty());
    EXPECT_EQ(searched.bytes.back(), static_cast<std::int64_t>(album.size()));
}

}  // namespace
}  // namespace kestrova::testing
