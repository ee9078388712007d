#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "album/album_reader.h"
#include "album/album_writer.h"
#include "album_expectations.h"
#include "support/store_calls.h"
#include "support/album_bytes.h"
#include "support/counting_file_services.h"
#include "support/faulty_file_services.h"
#include "support/scratch_dir.h"

namespace kestrova::testing {
namespace {

using namespace kestrova::album;
namespace fs = std::filesystem;

constexpr std::size_t photoSize = 20000;

// The chunks of a copy of total bytes into a file at offset: where more than
// one is left, each ends on a multiple of the chunk's size in the file.
std::vector<std::size_t> chunksOf(std::size_t total, std::size_t chunk, std::size_t offset = 0)
{
    std::vector<std::size_t> sizes;
    for (std::size_t done = 0; done < total; done += sizes.back())
        sizes.push_back(total - done <= chunk ? total - done : chunk - (offset + done) % chunk);
    return sizes;
}

// Where an appended photo's bytes begin: after the header and its entry.
constexpr std::size_t firstPhotoAt = 256;

struct BufferCase {
    std::set<std::size_t> refused;
    std::size_t bufferSize;
};

void PrintTo(const BufferCase& c, std::ostream* out) { *out << c.bufferSize << "-byte buffer"; }

// The copy buffer shrinks by four after each refusal, down to 1 byte; the
// album comes out the same whatever size the buffer had.
class CopyBuffer : public ::testing::TestWithParam<BufferCase> {
protected:
    void SetUp() override
    {
        writeFile("PHOTO.GIF", randomBytes(photoSize, 9));
        const int reference = createAlbum("REF.ALB");
        ASSERT_GE(reference, 0);
        ASSERT_EQ(appendPhoto(reference, "PHOTO.GIF"), StoreFault::none);
        ASSERT_EQ(closeAlbum(reference), 0);
    }

    ScratchDir folder;
    WorkingDirectory here{folder.path()};
};

TEST_P(CopyBuffer, AppendAndExtractInChunksOfTheBufferGiven)
{
    const BufferCase& c = GetParam();
    // The same empty album as the reference, so the bytes can be compared whole.
    Bytes emptyAlbum = readFile("REF.ALB");
    emptyAlbum.resize(128);
    put16(emptyAlbum, 12, 0);
    writeFile("SMALL.ALB", emptyAlbum);

    RefusingHeap shortHeap(c.refused);
    platform::ScopedHeap heapInPlace(shortHeap);
    CountingFileServices counting;
    {
        platform::ScopedFileServices servicesInPlace(counting);
        const int album = openAlbum("SMALL.ALB").album.release();
        ASSERT_GE(album, 0);
        ASSERT_EQ(appendPhoto(album, "PHOTO.GIF"), StoreFault::none);

        std::vector<std::size_t> expectedWrites{128};
        for (std::size_t chunk : chunksOf(photoSize, c.bufferSize, firstPhotoAt))
            expectedWrites.push_back(chunk);
        expectedWrites.insert(expectedWrites.end(), {128, 128});  // the final entry, then the header
        EXPECT_EQ(CountingFileServices::sizesOn(counting.writes(), album), expectedWrites);
        EXPECT_EQ(CountingFileServices::sizesOffHandle(counting.reads(), album),
                  chunksOf(photoSize, c.bufferSize, firstPhotoAt));
        ASSERT_EQ(closeAlbum(album), 0);
    }
    EXPECT_EQ(readFile("SMALL.ALB"), readFile("REF.ALB"));

    fs::create_directory("out");
    CountingFileServices extracting;
    {
        platform::ScopedFileServices servicesInPlace(extracting);
        const int album = openAlbum("SMALL.ALB").album.release();
        ASSERT_GE(album, 0);
        std::uint16_t count = 0;
        const std::optional<AlbumDirectory> directory = readDirectory(album, count);
        ASSERT_TRUE(directory);
        ASSERT_EQ(extractInto(album, directory->entry(0), "out"), 1);
        EXPECT_EQ(CountingFileServices::sizesOffHandle(extracting.writes(), album), chunksOf(photoSize, c.bufferSize));
        closeAlbum(album);
    }
    EXPECT_EQ(readFile("out/PHOTO.GIF"), readFile("PHOTO.GIF"));
    EXPECT_EQ(shortHeap.outstanding(), 0);
}

// Each size refused in turn: the next one, a quarter of it, is used. With
// 256 bytes, 79 chunks: 78 of 256 bytes and one of 32.
std::vector<BufferCase> refusals()
{
    const std::size_t sizes[] = {262144, 65536, 16384, 4096, 1024, 256, 64, 16, 4, 1};
    // Case number `given` refuses the sizes before it. Case 0 refuses none and moves the photo in
    // one chunk; case 9 refuses nine sizes and moves 20000 single bytes.
    std::vector<BufferCase> cases;
    for (std::size_t given = 0; given < std::size(sizes); ++given)
        cases.push_back({std::set<std::size_t>(std::begin(sizes), std::begin(sizes) + given), sizes[given]});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Refusals, CopyBuffer, ::testing::ValuesIn(refusals()));

TEST(CopyBuffer, NoMemoryAtAllWritesNothing)
{
    ScratchDir folder;
    WorkingDirectory here(folder.path());
    writeFile("PHOTO.GIF", randomBytes(1000, 4));
    writeFile("FULL.ALB", craftAlbum({{"PHOTO.GIF", readFile("PHOTO.GIF")}}));
    const Bytes before = readFile("FULL.ALB");
    fs::create_directory("out");

    RefusingHeap noHeap;
    noHeap.refuseEverything();
    const int album = openAlbum("FULL.ALB").album.release();
    ASSERT_GE(album, 0);
    {
        platform::ScopedHeap heapInPlace(noHeap);
        EXPECT_NE(appendPhoto(album, "PHOTO.GIF"), StoreFault::none);
        std::uint16_t count = 0;
        EXPECT_FALSE(readDirectory(album, count));
        EXPECT_EQ(count, refusedCount);
    }
    std::uint16_t count = 0;
    const std::optional<AlbumDirectory> directory = readDirectory(album, count);
    ASSERT_TRUE(directory);
    {
        platform::ScopedHeap heapInPlace(noHeap);
        EXPECT_EQ(extractInto(album, directory->entry(0), "out"), -1);
    }
    closeAlbum(album);
    EXPECT_EQ(readFile("FULL.ALB"), before);
    EXPECT_TRUE(fs::is_empty("out"));
    EXPECT_EQ(noHeap.outstanding(), 0);
}

}  // namespace
}  // namespace kestrova::testing
