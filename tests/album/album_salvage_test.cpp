// Salvage in the store: the record search on its own, the names a second
// photo of a name gets, and salvagePhotos on an in-memory disk.
#include <gtest/gtest.h>

#include <algorithm>

#include "album/album_reader.h"
#include "album/album_salvage.h"
#include "album/range_sums.h"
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
    // A plain check of each window, slow but simple, against which the faster search is compared.
    // A record takes 128 bytes and holds its own file offset at byte 90.
    std::vector<std::size_t> found;
    for (std::size_t window = 0; window + 128 <= block.size(); ++window) {
        if (get32(block, window + 90) == blockOffset + static_cast<std::uint32_t>(window))
            found.push_back(window);
    }
    return found;
}

// Gathers the hits of findSelfPlacedRecord by starting it again one byte after each, so records
// that overlap are found too. A result of windows or more means there is no further hit and ends
// the loop.
std::vector<std::size_t> searchedWindows(const Bytes& block, std::uint32_t blockOffset)
{
    std::vector<std::size_t> found;
    // The count of window starts, not the last start: 700 bytes give 573 windows, 0 to 572. The
    // block needs at least 127 bytes, or the unsigned subtraction wraps round to a huge count.
    const std::size_t windows = block.size() - 127;
    for (std::size_t at = 0; (at = findSelfPlacedRecord(block.data(), at, windows, blockOffset)) < windows; ++at)
        found.push_back(at);
    return found;
}

TEST(RecordSearch, FindsEveryRecordAtItsOwnOffsetWhereverTheBlockStands)
{
    // Block offsets where the offsets' high bytes change inside a group of sixteen windows.
    const std::uint32_t blockOffsets[] = {0, 1, 0xFFF0 - 40, 0xFFFF - 100, 0xFFFFFF - 77, 0x7FFFFF00, 0x12345678};
    // With the block at 0xFFF0 - 40, the offset reaches 0x10000 at window 56, inside the group 48
    // to 63, so a search that took the high bytes from the group's first window would miss or
    // invent hits there.
    for (const std::uint32_t blockOffset : blockOffsets) {
        SCOPED_TRACE(blockOffset);
        Bytes block = randomBytes(700, blockOffset);
        // The windows lie at least four bytes apart, so no offset overwrites another. They take in
        // both ends of the first sixteen, 0 and 15, and the last window that fits, 572.
        for (const std::size_t window : {0u, 4u, 15u, 19u, 31u, 90u, 200u, 333u, 480u, 572u})
            put32(block, window + 90, blockOffset + static_cast<std::uint32_t>(window));
        EXPECT_EQ(searchedWindows(block, blockOffset), selfPlacedWindows(block, blockOffset));
        // The exact count keeps the comparison above from passing when both lists are empty or
        // when random bytes happen to form another match.
        EXPECT_EQ(searchedWindows(block, blockOffset).size(), 10u);
    }
    // Zeros stand at their offset only in the window at offset 0.
    const Bytes zeros(1000, 0);
    EXPECT_EQ(searchedWindows(zeros, 0), std::vector<std::size_t>{0});
    // At block offset 1 the windows stand at 1 to 873, so a stored offset of 0 matches none of
    // them.
    EXPECT_EQ(searchedWindows(zeros, 1), std::vector<std::size_t>{});
}

TEST(RangeSums, TheSumOfAnyRangeIsThatOfItsBytes)
{
    MemoryFileServices files;
    const platform::ScopedFileServices scoped(files);
    constexpr std::int64_t block = RangeSums::blockSize;
    // The extra 123 bytes leave a partial block at the end, which the range up to bytes.size() has
    // to include.
    const Bytes bytes = randomBytes(static_cast<std::size_t>(70 * block + 123), 51);
    files.makeFile("/F", bytes);
    const platform::FileHolder file(files.openReadOnly("/F"));
    std::optional<RangeSums> sums = RangeSums::over(file.get(), static_cast<std::int64_t>(bytes.size()));
    ASSERT_TRUE(sums);
    // Ranges are half open. They cover empty ones, ones that stop on a block boundary, one that
    // takes a single byte from each side of it, and one that spans 68 whole blocks between two
    // partial ones. They are out of order on purpose of coverage: {1, 10} goes back to the start
    // after later ranges.
    const std::pair<std::int64_t, std::int64_t> ranges[] = {
        {0, 0}, {0, 1}, {5, block}, {block - 1, block + 1}, {3 * block, 3 * block},
        {100, 69 * block + 7}, {2, static_cast<std::int64_t>(bytes.size())}, {block, 2 * block}, {1, 10},
    };
    for (const auto& [from, to] : ranges) {
        const Bytes range(bytes.begin() + from, bytes.begin() + to);
        EXPECT_EQ(sums->sumOf(from, to), plainSum(range)) << from << ".." << to;
    }
    // One byte past the end is enough to get no sum, as are bounds in reverse order, while the
    // empty range {0, 0} above does have one.
    EXPECT_FALSE(sums->sumOf(0, static_cast<std::int64_t>(bytes.size()) + 1));
    EXPECT_FALSE(sums->sumOf(9, 8));
}

TEST(SalvageNames, ASecondPhotoOfANameGetsANumberBeforeItsExtension)
{
    // Names clash regardless of case: pic.gif meets PIC.GIF, then pic~1.gif meets PIC~1.GIF, so it
    // becomes pic~2.gif in its own letters. Results here stay within 13 characters. The stem is
    // cut first, so ABCDEFGHI.GIF turns into ABCDEFG~1.GIF and, with two digits, ABCDEF~10.GIF.
    // When the stem is used up the extension loses its end, as in ~1.ABCDEFGHIJ.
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
            // The name given is taken, not the stored one, so that a later photo stored as
            // PIC~1.GIF clashes with the number handed out earlier.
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

    // What salvagePhotos returned, and the finds it reported through its callback in the order
    // they came.
    struct Run {
        SalvageResult result;
        std::vector<SalvageFind> finds;
    };

    Run salvage(const Bytes& album)
    {
        // The album has no write permission, so salvage has to manage with a handle opened for
        // reading.
        files.makeFile("/A.ALB", album, 0444);
        const platform::FileHolder file(openRegularFile("/A.ALB", AlbumAccess::readOnly).album);
        const platform::FileHolder out(files.openFolder("/out"));
        Run run;
        run.result = salvagePhotos(file.get(), out.get(), [&](const SalvageFind& find) { run.finds.push_back(find); });
        return run;
    }

    MemoryFileServices files;
    // Declared after files so that it is destroyed first, while the disk it refers to still
    // exists.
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
    Bytes album = craftAlbum(photos);
    // A further mebibyte of zeros makes the search go on well past the last photo. Zeros hold
    // offset 0, which matches no window this far into the file, so they add no finds.
    album.insert(album.end(), 1 << 20, 0);
    // Clears two bytes of the album's header. All three photos must still be found, and hasMagic
    // must stay true.
    put16(album, 12, 0);
    const Run run = salvage(album);
    EXPECT_EQ(run.result.fault, StoreFault::none);
    EXPECT_TRUE(run.result.hasMagic);
    ASSERT_EQ(run.finds.size(), 3u);
    for (std::size_t i = 0; i < photos.size(); ++i) {
        EXPECT_EQ(run.finds[i].entry.entryOffset, static_cast<std::int32_t>(entryOffsetOf(album, i)));
        EXPECT_EQ(run.finds[i].fault, StoreFault::none) << photos[i].name;
        EXPECT_EQ(files.bytesOf("/out/" + photos[i].name), photos[i].data) << photos[i].name;
        // The first two stamps are the ends of the DOS range: 0x0021 with 0x0000 is 1980-01-01
        // 00:00:00, and 0xFF9F with 0xBF7D is 2107-12-31 23:59:58.
        EXPECT_EQ(files.stampOf("/out/" + photos[i].name), (platform::DosStamp{photos[i].date, photos[i].time}));
    }
    EXPECT_EQ(run.result.recovered, 3u);
}

TEST_F(Salvaging, AnExistingFileIsReplacedWholeKeepingItsModeAndWhatIsKeptGivesANumberedName)
{
    files.makeFile("/out/KEEP.GIF", textBytes("older"), 0600);
    files.makeFile("/out/LOCKED.GIF", textBytes("read-only"), 0444);
    files.makeFolder("/out/DIR.GIF");
    files.makeFile("/elsewhere", textBytes("outside"));
    files.makeLink("/out/LINK.GIF", "/elsewhere");
    // The photo named A.ALB shares the album's file name but goes to /out, while the album lies in
    // the root, so it needs no number and must leave the album as it was.
    const Bytes album = craftAlbum({{"KEEP.GIF", textBytes("newer")}, {"DIR.GIF", textBytes("d")},
                                    {"LINK.GIF", textBytes("l")}, {"LOCKED.GIF", textBytes("r")},
                                    {"A.ALB", textBytes("itself")}});
    const Run run = salvage(album);
    ASSERT_EQ(run.finds.size(), 5u);
    const char* savedAs[] = {"KEEP.GIF", "DIR~1.GIF", "LINK~1.GIF", "LOCKED~1.GIF", "A.ALB"};
    for (std::size_t i = 0; i < run.finds.size(); ++i) {
        EXPECT_EQ(run.finds[i].fault, StoreFault::none) << savedAs[i];
        EXPECT_EQ(run.finds[i].savedAs, savedAs[i]);
    }
    EXPECT_EQ(run.result.recovered, 5u);
    EXPECT_EQ(files.bytesOf("/out/KEEP.GIF"), textBytes("newer"));
    EXPECT_EQ(files.statusOfPath("/out/KEEP.GIF")->permissions, 0600u);
    EXPECT_EQ(files.bytesOf("/out/DIR~1.GIF"), textBytes("d"));
    EXPECT_EQ(files.bytesOf("/out/LINK~1.GIF"), textBytes("l"));
    EXPECT_EQ(files.bytesOf("/out/LOCKED~1.GIF"), textBytes("r"));
    EXPECT_EQ(files.bytesOf("/out/LOCKED.GIF"), textBytes("read-only"));
    EXPECT_EQ(files.bytesOf("/elsewhere"), textBytes("outside"));
    // The whole listing is compared, so a temporary file left behind would fail the test as well.
    EXPECT_EQ(files.namesIn("/out"),
              (std::vector<std::string>{"A.ALB", "DIR.GIF", "DIR~1.GIF", "KEEP.GIF", "LINK.GIF", "LINK~1.GIF",
                                        "LOCKED.GIF", "LOCKED~1.GIF"}));
    EXPECT_EQ(files.bytesOf("/A.ALB"), album);
}

// Counts the files a salvage begins to write and the bytes it asks to read.
class SalvageWatch final : public ForwardingFileServices {
public:
    using ForwardingFileServices::ForwardingFileServices;
    // Counts the bytes requested, not those returned, so a read cut short by the end of the file
    // counts in full.
    long read(FileHandle handle, void* buffer, std::size_t count) override
    {
        bytesAsked += count;
        return ForwardingFileServices::read(handle, buffer, count);
    }
    long readAt(FileHandle handle, std::int64_t offset, void* buffer, std::size_t count) override
    {
        bytesAsked += count;
        return ForwardingFileServices::readAt(handle, offset, buffer, count);
    }
    FileHandle createTemporaryAt(FolderHandle folder, std::string& nameOut) override
    {
        ++made;
        return ForwardingFileServices::createTemporaryAt(folder, nameOut);
    }
    FileHandle createUnnamedAt(FolderHandle folder) override
    {
        ++made;
        return ForwardingFileServices::createUnnamedAt(folder);
    }
    // Raised by both ways of starting an output file, named temporary and unnamed, so the count
    // holds whichever one salvage uses.
    int made = 0;
    std::size_t bytesAsked = 0;
};

TEST_F(Salvaging, ClaimsThatDoNotHoldCostASumEachAndNoFile)
{
    // A record every 4 KiB, each claiming the rest of the file under a
    // checksum that does not hold, then one sound photo at the end.
    constexpr std::size_t fileLength = std::size_t{4} << 20;
    Bytes hostile = randomBytes(fileLength, 46);
    // The zeroed start reads as a record at its own offset 0, yet the number of finds expected
    // below leaves no room for one there.
    std::fill(hostile.begin(), hostile.begin() + 128, 0);
    std::size_t claims = 0;
    // Stopping 8192 bytes short keeps the claims clear of the sound photo, which takes the last
    // 3128 bytes. The last claim stands at 4182016, which makes 1021 of them.
    for (std::size_t at = 4096; at + 8192 < fileLength; at += 4096, ++claims) {
        // Each length ends exactly at the end of the file, so it cannot be refused as too long and
        // the checksum has to decide. The claim at 4096 has 4194304 - 4096 - 128 = 4190080 bytes.
        const Bytes entry = craftEntry("FAKE.GIF", static_cast<std::int32_t>(fileLength - at - 128), 1, 0x5A2C, 0,
                                       static_cast<std::int32_t>(at));
        std::copy(entry.begin(), entry.end(), hostile.begin() + static_cast<std::ptrdiff_t>(at));
    }
    const Bytes last = randomBytes(3000, 47);
    const std::size_t lastAt = fileLength - last.size() - 128;
    const Bytes entry = craftEntry("LAST.GIF", static_cast<std::int32_t>(last.size()), plainSum(last), 0x5A2C, 0,
                                   static_cast<std::int32_t>(lastAt));
    std::copy(entry.begin(), entry.end(), hostile.begin() + static_cast<std::ptrdiff_t>(lastAt));
    std::copy(last.begin(), last.end(), hostile.begin() + static_cast<std::ptrdiff_t>(lastAt + 128));

    SalvageWatch watch(files);
    // Nested over the fixture's own services, to which the watch forwards, so the folder handle
    // that salvage opens directly from files remains usable.
    const platform::ScopedFileServices watched(watch);
    const Run run = salvage(hostile);
    EXPECT_EQ(run.result.fault, StoreFault::none);
    EXPECT_EQ(run.finds.size(), claims + 1);
    EXPECT_EQ(run.result.recovered, 1u);
    // Every claim is reported as a find, but the checksum must be settled before an output file is
    // begun, so one file is made for the one sound photo.
    EXPECT_EQ(watch.made, 1);
    EXPECT_EQ(files.namesIn("/out"), std::vector<std::string>{"LAST.GIF"});
    EXPECT_EQ(files.bytesOf("/out/LAST.GIF"), last);
    // The search, the running sums and two partial blocks a claim: a few
    // times the file, where copying each claim read it a thousand times.
    EXPECT_LT(watch.bytesAsked, 4 * fileLength);
}

TEST_F(Salvaging, OnlyASoundPhotosOwnBytesAreSkipped)
{
    // A sound photo whose name cannot be a file, with a record inside it
    // that stands at its own offset and holds; a damaged photo; then a
    // sound one just past 64 KiB, which the search reaches one byte at a
    // time after the damaged one.
    Bytes inner = randomBytes(5000, 48);
    const Bytes fakeData = textBytes("not a photo");
    // The album header and the first photo's entry take 128 bytes each, then 1000 bytes of its
    // data come before the inner record, which therefore stands at 1256.
    const std::size_t fakeAt = 128 + 128 + 1000;
    Bytes fakeEntry = craftEntry("FAKE.GIF", static_cast<std::int32_t>(fakeData.size()), plainSum(fakeData), 0x5A2C,
                                 0, static_cast<std::int32_t>(fakeAt));
    std::copy(fakeEntry.begin(), fakeEntry.end(), inner.begin() + 1000);
    std::copy(fakeData.begin(), fakeData.end(), inner.begin() + 1000 + 128);
    Bytes album = craftAlbum({{"../HOST.GIF", inner}, {"BROKEN.GIF", randomBytes(2000, 49)}});
    // Flips the lowest bit of the photo's first data byte, which moves its sum by one and leaves
    // its record intact.
    album[entryOffsetOf(album, 1) + 128] ^= 1;
    album.resize(65536, 0);
    const Bytes sound = randomBytes(700, 50);
    const Bytes soundEntry = craftEntry("SOUND.GIF", static_cast<std::int32_t>(sound.size()), plainSum(sound),
                                        0x5A2C, 0, 65536);
    album.insert(album.end(), soundEntry.begin(), soundEntry.end());
    album.insert(album.end(), sound.begin(), sound.end());

    const Run run = salvage(album);
    // The inner FAKE.GIF is not among the three. Its host's checksum holds, so the host's bytes
    // are skipped even though its name is refused and no file is written for it.
    ASSERT_EQ(run.finds.size(), 3u);
    EXPECT_EQ(run.finds[0].fault, StoreFault::storedNameRefused);
    EXPECT_EQ(run.finds[1].fault, StoreFault::checksumMismatch);
    EXPECT_EQ(run.finds[2].entry.entryOffset, 65536);
    EXPECT_EQ(run.finds[2].fault, StoreFault::none);
    EXPECT_EQ(files.namesIn("/out"), std::vector<std::string>{"SOUND.GIF"});
    EXPECT_EQ(files.bytesOf("/out/SOUND.GIF"), sound);
}

TEST_F(Salvaging, ASmallHeapStillSearchesTheWholeFile)
{
    // With these three sizes refused, the search has to settle for a smaller buffer. The album is
    // 400393 bytes long, more than the smallest of them, so it takes several blocks to cover.
    RefusingHeap heap({std::size_t{1} << 20, std::size_t{1} << 19, std::size_t{1} << 18});
    const platform::ScopedHeap scopedHeap(heap);
    Bytes album = craftAlbum({{"A.GIF", randomBytes(400000, 44)}, {"B.GIF", randomBytes(9, 45)}});
    std::fill(album.begin(), album.begin() + 128, 0);
    const Run run = salvage(album);
    EXPECT_EQ(run.result.fault, StoreFault::none);
    EXPECT_FALSE(run.result.hasMagic);
    EXPECT_EQ(run.result.recovered, 2u);
    EXPECT_EQ(files.namesIn("/out"), (std::vector<std::string>{"A.GIF", "B.GIF"}));
}

}  // namespace
}  // namespace kestrova::testing
