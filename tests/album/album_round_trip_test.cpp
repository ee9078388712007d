#include <gtest/gtest.h>

#include "album/album_reader.h"
#include "album/album_writer.h"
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
    ASSERT_EQ(appendPhoto(album, "PHOTO1.GIF"), 1);
    ASSERT_EQ(closeAlbum(album), 0);
    EXPECT_EQ(fileSize("TRIP.ALB"), static_cast<std::int64_t>(256 + photo.size()));

    ScratchDir out;
    const int reopened = openAlbum("TRIP.ALB");
    ASSERT_GE(reopened, 0);
    std::uint16_t count = 0;
    std::optional<AlbumDirectory> directory = readAlbumDirectory(reopened, count);
    ASSERT_TRUE(directory);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(directory->entry(0).name(), "PHOTO1.GIF");
    EXPECT_EQ(directory->entry(0).checksum, plainSum(photo));
    ASSERT_EQ(extractPhoto(reopened, directory->entry(0), out.path()), 1);
    closeAlbum(reopened);

    EXPECT_EQ(readFile(out.file("PHOTO1.GIF")), photo);
    EXPECT_EQ(modificationTime(out.file("PHOTO1.GIF")), 1700000000);
    EXPECT_EQ(out.names(), std::vector<std::string>{"PHOTO1.GIF"});
}

INSTANTIATE_TEST_SUITE_P(Sizes, AlbumRoundTrip, ::testing::Values(0, 1, 16383, 16384, 16385, 20000));

}  // namespace
}  // namespace kestrova::testing
