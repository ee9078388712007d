#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <random>

#include "album/album_reader.h"
#include "album/album_writer.h"
#include "album_expectations.h"
#include "support/store_calls.h"
#include "support/album_bytes.h"
#include "support/scratch_dir.h"

namespace kestrova::testing {
namespace {

using namespace kestrova::album;

class AlbumRoundTrip : public ::testing::TestWithParam<std::size_t> {};

// Photos around the copy buffer's size come back byte for byte with their dates.
TEST_P(AlbumRoundTrip, PhotoComesBackByteForByteWithItsStamp)
{
    ScratchDir folder;
    WorkingDirectory here(folder.path());
    const Bytes photo = randomBytes(GetParam(), static_cast<std::uint32_t>(GetParam()));
    writeFile("PHOTO1.GIF", photo);
    setModificationTime("PHOTO1.GIF", 1700000000);  // 2023-11-14 22:13:20 UTC, an even second

    const int album = createAlbum("TRIP.ALB");
    ASSERT_GE(album, 0);
    ASSERT_EQ(appendPhoto(album, "PHOTO1.GIF"), StoreFault::none);
    ASSERT_EQ(closeAlbum(album), 0);
    EXPECT_EQ(fileSize("TRIP.ALB"), static_cast<std::int64_t>(256 + photo.size()));

    ScratchDir out;
    const int reopened = openAlbum("TRIP.ALB").album.release();
    ASSERT_GE(reopened, 0);
    std::uint16_t count = 0;
    std::optional<AlbumDirectory> directory = readDirectory(reopened, count);
    ASSERT_TRUE(directory);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(directory->entry(0).name(), "PHOTO1.GIF");
    EXPECT_EQ(directory->entry(0).checksum, plainSum(photo));
    ASSERT_EQ(extractInto(reopened, directory->entry(0), out.path()), 1);
    closeAlbum(reopened);

    EXPECT_EQ(readFile(out.file("PHOTO1.GIF")), photo);
    EXPECT_EQ(modificationTime(out.file("PHOTO1.GIF")), 1700000000);
    EXPECT_EQ(out.names(), std::vector<std::string>{"PHOTO1.GIF"});
}

INSTANTIATE_TEST_SUITE_P(Sizes, AlbumRoundTrip, ::testing::Values(0, 1, 16383, 16384, 16385, 20000));

// Albums of random photos, sizes and times: the writer's file equals the one
// crafted independently, and every photo comes back with its time.
TEST(AlbumRoundTrip, RandomAlbumsComeBackWhole)
{
    // Random times would meet the hour that summer time repeats, which a
    // local date and time cannot tell apart.
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        ScratchDir folder;
        WorkingDirectory here(folder.path());
        std::vector<CraftedPhoto> photos;
        const int album = createAlbum("RANDOM.ALB");
        ASSERT_GE(album, 0);
        for (std::uint32_t i = 0, count = 1 + random() % 6; i < count; ++i) {
            std::string name = "P0.GIF";
            name[1] = static_cast<char>('0' + i);
            writeFile(name, randomBytes(random() % 50000, random()));
            // Even seconds between 1980 and 2107, as the stamps hold them.
            setModificationTime(name, 315532800 + 2 * static_cast<std::time_t>(random() % 2000000000));
            photos.push_back(photoOnDisk(name, name));
            ASSERT_EQ(appendPhoto(album, name), StoreFault::none);
        }
        ASSERT_EQ(closeAlbum(album), 0);
        const Bytes bytes = readFile("RANDOM.ALB");
        EXPECT_EQ(bytes, craftedLike(bytes, photos));

        ScratchDir out;
        const int reopened = openAlbum("RANDOM.ALB").album.release();
        std::uint16_t count = 0;
        const std::optional<AlbumDirectory> directory = readDirectory(reopened, count);
        ASSERT_TRUE(directory);
        ASSERT_EQ(count, photos.size());
        for (std::size_t i = 0; i < count; ++i) {
            ASSERT_EQ(extractInto(reopened, directory->entry(i), out.path()), 1);
            const std::string path = out.file(photos[i].name);
            EXPECT_EQ(readFile(path), photos[i].data);
            EXPECT_EQ(modificationTime(path), modificationTime(photos[i].name));
        }
        closeAlbum(reopened);
    }
}

}  // namespace
}  // namespace kestrova::testing
