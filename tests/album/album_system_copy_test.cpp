// Where the system copies a photo's bytes itself, the checksum is still of
// the bytes that were written: each chunk is read back from the destination.
#include <gtest/gtest.h>

#include <filesystem>

#include "album/album_reader.h"
#include "album/album_writer.h"
#include "support/album_bytes.h"
#include "support/forwarding_file_services.h"
#include "support/scratch_dir.h"
#include "support/store_calls.h"

namespace kestrova::testing {
namespace {

using namespace kestrova::album;
namespace fs = std::filesystem;

// Copies within the system as the real layer does, counting the copies, and
// can spoil the first byte of each copy where it lands, as a faulty disk
// or a bad copy would.
class ObservedCopies final : public ForwardingFileServices {
public:
    bool spoil = false;
    std::vector<std::size_t> copies;

    long copyRange(FileHandle from, std::int64_t fromOffset, FileHandle to, std::int64_t toOffset,
                   std::size_t count) override
    {
        const long copied = ForwardingFileServices::copyRange(from, fromOffset, to, toOffset, count);
        if (copied > 0) {
            copies.push_back(static_cast<std::size_t>(copied));
            if (spoil)
                spoilLanding(to, toOffset);
        }
        return copied;
    }

private:
    void spoilLanding(FileHandle to, std::int64_t at)
    {
        std::uint8_t first = 0;
        below().readAt(to, at, &first, 1);
        first ^= 0x5A;
        below().writeAt(to, at, &first, 1);
    }
};

std::uint32_t sumOf(const Bytes& bytes, std::size_t from, std::size_t count)
{
    std::uint32_t sum = 0;
    for (std::size_t at = from; at < from + count; ++at)
        sum += bytes[at];
    return sum;
}

class SystemCopy : public ::testing::Test {
protected:
    ScratchDir folder;
    WorkingDirectory here{folder.path()};
    // Three chunks of the largest copy buffer and a bit.
    const Bytes photo = randomBytes(3 * 262144 + 1000, 7);
};

TEST_F(SystemCopy, AnAppendIsCopiedByTheSystemInChunksOfTheBuffer)
{
    writeFile("PHOTO.GIF", photo);
    ObservedCopies observed;
    {
        platform::ScopedFileServices inPlace(observed);
        const platform::FileHandle album = createAlbum("A.ALB");
        ASSERT_GE(album, 0);
        EXPECT_EQ(appendPhoto(album, "PHOTO.GIF"), StoreFault::none);
        closeAlbum(album);
    }
    if (observed.copies.empty())
        GTEST_SKIP() << "this file system copies nothing within the system";
    EXPECT_EQ(observed.copies, (std::vector<std::size_t>{262144, 262144, 262144, 1000}));
    const Bytes album = readFile("A.ALB");
    ASSERT_EQ(album.size(), 256 + photo.size());
    EXPECT_TRUE(std::equal(photo.begin(), photo.end(), album.begin() + 256));
    EXPECT_EQ(get32(album, 128 + 82), sumOf(photo, 0, photo.size()));
}

// A copy that lands spoiled: the entry's checksum is of what the album holds,
// so the album is true to itself and a later test or extraction tells.
TEST_F(SystemCopy, AnAppendSumsTheBytesThatLandedNotTheOnesSent)
{
    writeFile("PHOTO.GIF", photo);
    ObservedCopies spoiling;
    spoiling.spoil = true;
    {
        platform::ScopedFileServices inPlace(spoiling);
        const platform::FileHandle album = createAlbum("A.ALB");
        ASSERT_GE(album, 0);
        EXPECT_EQ(appendPhoto(album, "PHOTO.GIF"), StoreFault::none);
        closeAlbum(album);
    }
    if (spoiling.copies.empty())
        GTEST_SKIP() << "this file system copies nothing within the system";
    const Bytes album = readFile("A.ALB");
    ASSERT_EQ(album.size(), 256 + photo.size());
    EXPECT_EQ(get32(album, 128 + 82), sumOf(album, 256, photo.size()));
    EXPECT_NE(get32(album, 128 + 82), sumOf(photo, 0, photo.size()));
}

// Extracted through spoiled copies, the photo fails its checksum and leaves
// nothing behind; through sound ones it comes out whole.
TEST_F(SystemCopy, AnExtractionChecksTheBytesThatLanded)
{
    writeFile("A.ALB", craftAlbum({{"PHOTO.GIF", photo}}));
    fs::create_directory("out");
    for (const bool spoil : {true, false}) {
        ObservedCopies observed;
        observed.spoil = spoil;
        const platform::FileHandle album = openAlbum("A.ALB").album.release();
        ASSERT_GE(album, 0);
        std::uint16_t count = 0;
        const std::optional<AlbumDirectory> directory = readDirectory(album, count);
        ASSERT_TRUE(directory);
        const platform::FileHolder out(platform::fileServices().openFolder("out"));
        StoreFault fault = StoreFault::none;
        {
            platform::ScopedFileServices inPlace(observed);
            fault = extractPhoto(album, directory->entry(0), out.get());
        }
        closeAlbum(album);
        if (observed.copies.empty())
            GTEST_SKIP() << "this file system copies nothing within the system";
        if (spoil) {
            EXPECT_EQ(fault, StoreFault::checksumMismatch);
            EXPECT_TRUE(fs::is_empty("out"));
        } else {
            EXPECT_EQ(fault, StoreFault::none);
            EXPECT_EQ(readFile("out/PHOTO.GIF"), photo);
        }
    }
}

}  // namespace
}  // namespace kestrova::testing
