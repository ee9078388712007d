// Salvage in the store: the record search on its own, the names a second
// photo of a name gets, and salvagePhotos on an in-memory disk.
#include <gtest/gtest.h>

#include <algorithm>

#include "album/album_reader.h"
#include "album/album_salvage.h"
#include "album/record_scan.h"
#include "album/salvage_names.h"
#include "support/album_bytes.h"
#include "support/faulty_file_services.h"
#include "support/memory_file_services.h"

namespace kestrova::testing {
namespace {

using namespace kestrova::album;

// Every window that stands at its own offset, one byte at a time.
std::vector<std::size_t> selfPlacedWindows(const Bytes& block, std::uint32_t blockOffset)
{
    std::vector<std::size_t> found;
    // The bound is written as a sum, so a block shorter than 128 bytes gives no windows instead of
    // wrapping below zero.
    for (std::size_t window = 0; window + 128 <= block.size(); ++window) {
        if (get32(block, window + 90) == blockOffset + static_cast<std::uint32_t>(window))
            found.push_back(window);
    }
    return found;
}

// Gathers the same list through findSelfPlacedRecord, which gives back the window count once
// nothing further matches. The loop's increment resumes one past each hit, so a match in the very
// next window is not skipped and no hit is found twice.
std::vector<std::size_t> searchedWindows(const Bytes& block, std::uint32_t blockOffset)
{
    std::vector<std::size_t> found;
    // 700 bytes make 573 windows, 0 to 572. The subtraction is unsigned, so the block must hold at
    // least 127 bytes.
    const std::size_t windows = block.size() - 127;
    for (std::size_t at = 0; (at = findSelfPlacedRecord(block.data(), at, windows, blockOffset)) < windows; ++at)
        found.push_back(at);
    return found;
}

TEST(RecordSearch, FindsEveryRecordAtItsOwnOffsetWhereverTheBlockStands)
{
    // Block offsets where the offsets' high bytes change inside a group of sixteen windows.
    const std::uint32_t blockOffsets[] = {0, 1, 0xFFF0 - 40, 0xFFFF - 100, 0xFFFFFF - 77, 0x7FFFFF00, 0x12345678};
    for (const std::uint32_t blockOffset : blockOffsets) {
        SCOPED_TRACE(blockOffset);
        Bytes block = randomBytes(700, blockOffset);
        // The chosen windows lie at least four apart, so no planted offset overwrites part of
        // another. Window 572 is the last one in the block, as 572 + 128 = 700.
        for (const std::size_t window : {0u, 4u, 15u, 19u, 31u, 90u, 200u, 333u, 480u, 572u})
            put32(block, window + 90, blockOffset + static_cast<std::uint32_t>(window));
        EXPECT_EQ(searchedWindows(block, blockOffset), selfPlacedWindows(block, blockOffset));
        // The fixed count keeps two equally short lists from passing as equal.
        EXPECT_EQ(searchedWindows(block, blockOffset).size(), 10u);
    }
    // Zeros stand at their offset only in the window at offset 0.
    const Bytes zeros(1000, 0);
    EXPECT_EQ(searchedWindows(zeros, 0), std::vector<std::size_t>{0});
    EXPECT_EQ(searchedWindows(zeros, 1), std::vector<std::size_t>{});
}

// Given names stay within 13 characters and are compared without regard to case. "pic.gif" meets
// PIC.GIF and then PIC~1.GIF, so it becomes pic~2.gif. The number costs the stem its last letters:
// ABCDEFGHI.GIF becomes ABCDEFG~1.GIF, and from ten on ABCDEF~10.GIF, each 13 long. Where the stem
// has too few letters to give, as in A.ABCDEFGHIJK, the extension loses its end too.
TEST(SalvageNames, ASecondPhotoOfANameGetsANumberBeforeItsExtension)
{
    const struct {
        std::vector<std::string> stored;
        std::vector<std::string> given;
    } cases[] = {
        {{"PIC.GIF", "PIC.GIF", "pic.gif", "PIC~1.GIF"}, {"PIC.GIF", "PIC~1.GIF", "pic~2.gif", "PIC~1~1.GIF"}},
        {{"ABCDEFGHI.GIF", "ABCDEFGHI.GIF"}, {"ABCDEFGHI.GIF", "ABCDEFG~1.GIF"}},
        {{"README", "README"}, {"README", "README~1"}},
        {{"A.ABCDEFGHIJK", "A.ABCDEFGHIJK"}, {"A.ABCDEFGHIJK", "~1.ABCDEFGHIJ"}},
        {{".GIF", ".GIF"}, {".GIF", "~1.GIF"}},
        {std::vector<std::string>(12, "ABCDEFGHI.GIF"),
         {"ABCDEFGHI.GIF", "ABCDEFG~1.GIF", "ABCDEFG~2.GIF", "ABCDEFG~3.GIF", "ABCDEFG~4.GIF", "ABCDEFG~5.GIF",
          "ABCDEFG~6.GIF", "ABCDEFG~7.GIF", "ABCDEFG~8.GIF", "ABCDEFG~9.GIF", "ABCDEF~10.GIF", "ABCDEF~11.GIF"}},
    };
    for (const auto& c : cases) {
        SalvageNames names;
        std::vector<std::string> given;
        for (const std::string& stored : c.stored) {
            given.push_back(names.freeName(stored));
            // The name must be taken before the next round, or freeName would offer it again to
            // the following photo.
            names.take(given.back());
        }
        EXPECT_EQ(given, c.given);
    }
    // A name is taken only once a photo has it.
    SalvageNames names;
    EXPECT_EQ(names.freeName("PIC.GIF"), "PIC.GIF");
    EXPECT_EQ(names.freeName("PIC.GIF"), "PIC.GIF");
}

// An in-memory disk with the album at /A.ALB and an empty folder /out.
class Salvaging : public ::testing::Test {
protected:
    Salvaging() { files.makeFolder("/out"); }

    struct Run {
        SalvageResult result;
        std::vector<SalvageFind> finds;
    };

    // The callback fills run.finds while salvagePhotos works, in the order of its reports, so a
    // test can pair finds[i] with the photo crafted at index i.
    Run salvage(const Bytes& album)
    {
        files.makeFile("/A.ALB", album, 0444);
        StoreFault why = StoreFault::none;
        const platform::FileHolder file(openRegularFile("/A.ALB", AlbumAccess::readOnly, why));
        const platform::FileHolder out(files.openFolder("/out"));
        Run run;
        run.result = salvagePhotos(file.get(), out.get(), [&](const SalvageFind& find) { run.finds.push_back(find); });
        return run;
    }

    MemoryFileServices files;
    // Declared after files because it refers to it: members are built in this order and destroyed
    // in reverse, so the disk outlives its use as the current file services.
    platform::ScopedFileServices scoped{files};
};

TEST_F(Salvaging, PhotosAcrossTheSearchBlocksComeOutWithTheirStamps)
{
    // A first photo that ends one byte into the second search block, then
    // a damaged one whose record the next block starts inside.
    const std::vector<CraftedPhoto> photos = {
        {"BIG.GIF", randomBytes((1 << 20) - 256 + 1, 41), 0x0021, 0x0000},
        {"SMALL.GIF", randomBytes(1000, 42), 0xFF9F, 0xBF7D},
        {"LAST.GIF", randomBytes(3000, 43)},
    };
    // Header and first entry take 256 bytes, so BIG.GIF's data ends at 2^20 + 1 and the record of
    // SMALL.GIF starts at that odd offset.
    Bytes album = craftAlbum(photos);
    album.insert(album.end(), 1 << 20, 0);
    // Bytes 12 and 13 hold the entry count. With it at zero the three photos can be found only by
    // searching, while the rest of the header still lets hasMagic be true.
    put16(album, 12, 0);
    const Run run = salvage(album);
    EXPECT_EQ(run.result.fault, StoreFault::none);
    EXPECT_TRUE(run.result.hasMagic);
    ASSERT_EQ(run.finds.size(), 3u);
    for (std::size_t i = 0; i < photos.size(); ++i) {
        EXPECT_EQ(run.finds[i].entry.entryOffset, static_cast<std::int32_t>(entryOffsetOf(album, i)));
        EXPECT_EQ(run.finds[i].fault, StoreFault::none) << photos[i].name;
        EXPECT_EQ(files.bytesOf("/out/" + photos[i].name), photos[i].data) << photos[i].name;
        // The first two stamps are the ends of the DOS range: 0x0021 with time 0 is midnight on 1
        // January 1980, and 0xFF9F with 0xBF7D is 23:59:58 on 31 December 2107.
        EXPECT_EQ(files.stampOf("/out/" + photos[i].name), (platform::DosStamp{photos[i].date, photos[i].time}));
    }
    EXPECT_EQ(run.result.recovered, 3u);
}

TEST_F(Salvaging, AnExistingFileIsReplacedWholeKeepingItsModeAndAnythingElseIsKept)
{
    files.makeFile("/out/KEEP.GIF", textBytes("older"), 0600);
    files.makeFolder("/out/DIR.GIF");
    files.makeFile("/elsewhere", textBytes("outside"));
    // Writing through this link would change /elsewhere, so the photo of that name must be refused
    // with nameHeld and the outside file must keep its bytes.
    files.makeLink("/out/LINK.GIF", "/elsewhere");
    const Bytes album = craftAlbum({{"KEEP.GIF", textBytes("newer")}, {"DIR.GIF", textBytes("d")},
                                    {"LINK.GIF", textBytes("l")}, {"A.ALB", textBytes("itself")}});
    const Run run = salvage(album);
    ASSERT_EQ(run.finds.size(), 4u);
    EXPECT_EQ(run.finds[0].fault, StoreFault::none);
    EXPECT_EQ(run.finds[1].fault, StoreFault::nameHeld);
    EXPECT_EQ(run.finds[2].fault, StoreFault::nameHeld);
    EXPECT_EQ(files.bytesOf("/out/KEEP.GIF"), textBytes("newer"));
    EXPECT_EQ(files.statusOfPath("/out/KEEP.GIF")->permissions, 0600u);
    EXPECT_EQ(files.bytesOf("/elsewhere"), textBytes("outside"));
    // The full listing also shows that no helper file stays behind and that the photo named A.ALB
    // landed in /out, apart from the album of the same name in the root.
    EXPECT_EQ(files.namesIn("/out"), (std::vector<std::string>{"A.ALB", "DIR.GIF", "KEEP.GIF", "LINK.GIF"}));
    EXPECT_EQ(files.bytesOf("/A.ALB"), album);
}

TEST_F(Salvaging, ASmallHeapStillSearchesTheWholeFile)
{
    RefusingHeap heap({std::size_t{1} << 20, std::size_t{1} << 19, std::size_t{1} << 18});
    const platform::ScopedHeap scopedHeap(heap);
    // B.GIF's entry stands at 128 + 128 + 400000 = 400256, beyond the smallest size given to the
    // heap, 262144.
    Bytes album = craftAlbum({{"A.GIF", randomBytes(400000, 44)}, {"B.GIF", randomBytes(9, 45)}});
    // With the header zeroed, the window at offset 0 reads 0 as its own offset, which the bare
    // search accepts. The two recovered photos below show that it does not pass for a photo.
    std::fill(album.begin(), album.begin() + 128, 0);
    const Run run = salvage(album);
    EXPECT_EQ(run.result.fault, StoreFault::none);
    EXPECT_FALSE(run.result.hasMagic);
    EXPECT_EQ(run.result.recovered, 2u);
    EXPECT_EQ(files.namesIn("/out"), (std::vector<std::string>{"A.GIF", "B.GIF"}));
}

}  // namespace
}  // namespace kestrova::testing
