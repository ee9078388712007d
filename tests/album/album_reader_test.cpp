/*
 * Checks how an album is opened, how its directory is read and how its photos are extracted, using
 * albums crafted byte by byte in a scratch folder. Tables of cases feed one fixture, which writes
 * the bytes to disk and opens them. A test then takes the descriptor over with release(), reads
 * the directory for a count and its entries, extracts from those entries into out/, and closes the
 * album itself. What counts afterwards is the state on disk: which names exist, what they hold,
 * and that the album's own bytes are unchanged.
 */
#include <gtest/gtest.h>

#include <cctype>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "album/album_reader.h"
#include "album_expectations.h"
#include "platform/dos_stamp.h"
#include "support/store_calls.h"
#include "support/album_bytes.h"
#include "support/child_process.h"
#include "support/counting_file_services.h"
#include "support/open_descriptors.h"
#include "support/scratch_dir.h"

namespace kestrova::testing {
namespace {

using namespace kestrova::album;
namespace fs = std::filesystem;

// Later tests lean on these sizes and their order: the cases that cut the end off count on a last
// photo of 3 bytes, and the one that changes byte 7000 of a photo needs the 20,000 bytes of the
// second.
std::vector<CraftedPhoto> threePhotos()
{
    // A date word holds the year from 1980 in its top 7 bits, then 4 bits of month and 5 of day:
    // 0x5A2C is 45, 1, 12. A time word holds 5 bits of hour, 6 of minute and 5 of seconds halved:
    // 0x6B52 is 13, 26, 18, hence 36 seconds.
    return {{"ONE.GIF", randomBytes(500, 11), 0x5A2C, 0x6B52},    // 2025-01-12 13:26:36
            {"TWO.GIF", randomBytes(20000, 12), 0x0021, 0x0000},  // the first stamp, 1980-01-01 00:00:00
            {"THREE.GIF", randomBytes(3, 13), 0xFF9F, 0xBF7D}};   // the last, 2107-12-31 23:59:58
}

// A header that differs from the writer's in its first eight bytes alone.
Bytes withMagic(const std::string& magic)
{
    Bytes bytes = craftHeader(0);
    // Cleared first, so a shorter magic is followed by zeros and not by what craftHeader put
    // there: "zephal" leaves bytes 6 and 7 zero, "ZEPHALS" just byte 7. A magic longer than eight
    // bytes would run on into the rest of the header.
    std::fill(bytes.begin(), bytes.begin() + 8, 0);
    std::copy(magic.begin(), magic.end(), bytes.begin());
    return bytes;
}

Bytes firstBytes(const Bytes& bytes, std::size_t count)
{
    // count must not exceed the size of bytes, or the range would end past the vector.
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count));
}

// Padded to 128 bytes, so that a refusal comes from what the file begins with and not from its
// being too short.
Bytes craftedPhotoStart()
{
    Bytes bytes = textBytes("GIF89a");
    bytes.resize(128, 0);
    return bytes;
}

// A folder with the album R.ALB and an empty target folder out/ inside it.
class AlbumReader : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directory(target); }

    // The result owns the open descriptor and closes it when it goes out of scope. A test that
    // calls release() on it takes that duty over and must call closeAlbum.
    OpenedAlbum openCrafted(const Bytes& bytes)
    {
        writeFile(albumPath, bytes);
        return openAlbum(albumPath);
    }

    // What is in the scratch folder and out/, to see that nothing appeared.
    std::vector<std::string> everything() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(folder.path()))
            names.push_back(entry.path().string());
        // Directory iteration has no set order, so two listings can be compared only once they are
        // sorted.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Must stay ahead of the two paths, which are initialised from it.
    ScratchDir folder;
    const std::string albumPath = folder.file("R.ALB");
    const std::string target = folder.file("out");
};

struct MagicCase {
    std::string what;
    Bytes file;
    StoreFault::Kind expected;  // none: opened
};

void PrintTo(const MagicCase& c, std::ostream* out) { *out << c.what; }

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class AlbumReaderMagic : public AlbumReader, public ::testing::WithParamInterface<MagicCase> {};

TEST_P(AlbumReaderMagic, OpensOnlyWhatBeginsWithTheMagicAndItsZero)
{
    const MagicCase& c = GetParam();
    // Counted before the opening and again after the block has destroyed the result, so the
    // refused cases show a descriptor left open just as the accepted ones do.
    const long descriptors = openDescriptorCount();
    {
        const OpenedAlbum opened = openCrafted(c.file);
        EXPECT_EQ(opened.album.isOpen(), c.expected == StoreFault::none) << c.what;
        EXPECT_EQ(opened.fault, c.expected) << c.what;
    }
    EXPECT_EQ(openDescriptorCount(), descriptors) << c.what;
}

// The magic is six letters in either case and a zero, seven bytes in all. The case with "\0X"
// passes its length of 8, since a string made from the bare literal would end at the zero and lose
// the X.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlbumReaderMagic,
    ::testing::Values(MagicCase{"the writer's header", craftHeader(0), StoreFault::none},
                      MagicCase{"lower case", withMagic("zephal"), StoreFault::none},
                      MagicCase{"mixed case", withMagic("ZePhAl"), StoreFault::none},
                      MagicCase{"byte 7 is not examined", withMagic(std::string("ZEPHAL\0X", 8)), StoreFault::none},
                      MagicCase{"seven bytes are enough", firstBytes(craftHeader(0), 7), StoreFault::none},
                      MagicCase{"six letters without their zero", textBytes("ZEPHAL"), StoreFault::notAnAlbum},
                      MagicCase{"a seventh letter", withMagic("ZEPHALS"), StoreFault::notAnAlbum},
                      MagicCase{"wrong letter", withMagic("ZEPHAK"), StoreFault::notAnAlbum},
                      MagicCase{"shorter than seven bytes", textBytes("ZEPHA"), StoreFault::notAnAlbum},
                      MagicCase{"empty file", Bytes{}, StoreFault::notAnAlbum},
                      MagicCase{"a photo", craftedPhotoStart(), StoreFault::notAnAlbum}));

// Called without an access, openAlbum answers here as it does for readWrite in the table further
// down: cannotOpen for a folder, where readOnly gives notRegularFile.
TEST_F(AlbumReader, OpenRefusesWhatIsNoFile)
{
    fs::create_directory(folder.file("DIR.ALB"));
    EXPECT_EQ(openAlbum(folder.file("MISSING.ALB")).fault, StoreFault::notFound);
    EXPECT_EQ(openAlbum(folder.file("DIR.ALB")).fault, StoreFault::cannotOpen);
}

// The read-only attribute refuses writing whoever asks, root too, where
// permission bits alone would not.
TEST_F(AlbumReader, ReadOnlyAlbumOpensOnlyForReading)
{
    writeFile(albumPath, craftAlbum(threePhotos()));
    ASSERT_EQ(::chmod(albumPath.c_str(), 0444), 0);
    const int reading = openAlbum(albumPath, AlbumAccess::readOnly).album.release();
    EXPECT_GE(reading, 0);
    closeAlbum(reading);
    const OpenedAlbum writing = openAlbum(albumPath, AlbumAccess::readWrite);
    EXPECT_FALSE(writing.album.isOpen());
    EXPECT_EQ(writing.fault, StoreFault::readOnly);
}

TEST_F(AlbumReader, OpenTellsWhyAndNeverWaitsOnAPipe)
{
    // No process has the other end of this pipe open, so a plain blocking open for reading would
    // wait for a writer and the test would hang instead of failing.
    ASSERT_EQ(::mkfifo(folder.file("PIPE.ALB").c_str(), 0644), 0);
    fs::create_directory(folder.file("DIR.ALB"));
    struct Case {
        const char* name;
        AlbumAccess access;
        StoreFault fault;
    };
    // A folder gives two different faults: the system itself refuses to open one for writing,
    // while opening it for reading succeeds and its kind has to be looked at.
    const Case cases[] = {{"PIPE.ALB", AlbumAccess::readOnly, StoreFault::notRegularFile},
                          {"PIPE.ALB", AlbumAccess::readWrite, StoreFault::notRegularFile},
                          {"DIR.ALB", AlbumAccess::readOnly, StoreFault::notRegularFile},
                          {"DIR.ALB", AlbumAccess::readWrite, StoreFault::cannotOpen},
                          {"MISSING.ALB", AlbumAccess::readWrite, StoreFault::notFound}};
    for (const Case& c : cases) {
        const OpenedAlbum opened = openAlbum(folder.file(c.name), c.access);
        EXPECT_FALSE(opened.album.isOpen()) << c.name;
        EXPECT_EQ(opened.fault, c.fault) << c.name;
    }
}

struct DirectoryCase {
    std::string what;
    // Called in the test body, so an album is built when its case runs.
    std::function<Bytes()> album;
    // Either a real count or one of the markers refusedCount and cutShortCount, which
    // readDirectory gives through the same variable when it cannot return a directory.
    std::uint16_t expectedCount;
    bool hasDirectory;
};

void PrintTo(const DirectoryCase& c, std::ostream* out) { *out << c.what; }

class AlbumReaderDirectory : public AlbumReader, public ::testing::WithParamInterface<DirectoryCase> {};

TEST_P(AlbumReaderDirectory, ReadsEntryCountEntriesOrTellsWhy)
{
    const DirectoryCase& c = GetParam();
    const Bytes bytes = c.album();
    const int album = openCrafted(bytes).album.release();
    ASSERT_GE(album, 0) << c.what;
    // Starts at a value that would show if readDirectory left it alone: a start of 0 would pass
    // unnoticed for the album without photos.
    std::uint16_t count = 12345;
    const std::optional<AlbumDirectory> directory = readDirectory(album, count);
    EXPECT_EQ(count, c.expectedCount) << c.what;
    ASSERT_EQ(directory.has_value(), c.hasDirectory) << c.what;
    if (directory) {
        EXPECT_EQ(directory->count(), count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t offset = entryOffsetOf(bytes, i);
            // Encoding the entry again and comparing the whole record with the file covers its
            // fields and its reserved bytes at once.
            const RecordBytes record = encodeEntry(directory->entry(i));
            ASSERT_TRUE(std::equal(record.begin(), record.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset)))
                << c.what << ": entry " << i;
        }
    }
    closeAlbum(album);
    EXPECT_EQ(readFile(albumPath), bytes) << "the reader never writes";
}

// Changes the 16-bit count at byte 12 of the header and leaves the entries as they are, so the two
// no longer agree.
Bytes withCount(Bytes album, std::uint16_t count)
{
    put16(album, 12, count);
    return album;
}

Bytes withoutLast(Bytes album, std::size_t count)
{
    album.resize(album.size() - count);
    return album;
}

// 512 over three entries is refused while 4 over three is cut short, so the limit of 511 is judged
// before the file's length. Taking 63 bytes off the end removes the last photo's 3 and leaves 68
// of its entry's 128, too few to read. Taking 2 leaves the entry whole, so the directory is still
// read and the damage is left for the extraction to find.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlbumReaderDirectory,
    ::testing::Values(
        DirectoryCase{"three photos", [] { return craftAlbum(threePhotos()); }, 3, true},
        DirectoryCase{"no photos", [] { return craftHeader(0); }, 0, false},
        DirectoryCase{"header cut short", [] { return firstBytes(craftHeader(0), 100); }, cutShortCount, false},
        DirectoryCase{"511 entries, the most a directory holds",
                      [] { return craftAlbum(std::vector<CraftedPhoto>(511, CraftedPhoto{"E.GIF", {}})); }, 511, true},
        DirectoryCase{"512 entries", [] { return withCount(craftAlbum(threePhotos()), 512); }, refusedCount, false},
        DirectoryCase{"65,535 entries", [] { return withCount(craftHeader(0), 65535); }, refusedCount, false},
        DirectoryCase{"more entries than the file holds", [] { return withCount(craftAlbum(threePhotos()), 4); },
                      cutShortCount, false},
        DirectoryCase{"fewer entries than the file holds", [] { return withCount(craftAlbum(threePhotos()), 2); }, 2,
                      true},
        DirectoryCase{"last entry cut short", [] { return withoutLast(craftAlbum(threePhotos()), 3 + 60); },
                      cutShortCount, false},
        DirectoryCase{"last photo cut short", [] { return withoutLast(craftAlbum(threePhotos()), 2); }, 3, true},
        DirectoryCase{"bytes after the last photo",
                      [] {
                          Bytes album = craftAlbum(threePhotos());
                          const Bytes tail = randomBytes(300, 5);
                          album.insert(album.end(), tail.begin(), tail.end());
                          return album;
                      },
                      3, true},
        DirectoryCase{"negative dataSize",
                      [] {
                          // The second entry starts at 128 + 128 + 500 = 756, after the header,
                          // the first entry and its photo. With a size of -128 the next one would
                          // start at 756 + 128 - 128 = 756 again.
                          Bytes album = craftAlbum(threePhotos());
                          // Walks back onto the same entry again and again.
                          put32(album, entryOffsetOf(album, 1) + 78, static_cast<std::uint32_t>(-128));
                          return album;
                      },
                      cutShortCount, false}));

// Extracts every photo of album into directory; the results in order.
std::vector<int> extractAll(int album, const std::string& directory)
{
    std::uint16_t count = 0;
    const std::optional<AlbumDirectory> entries = readDirectory(album, count);
    std::vector<int> results;
    // count alone cannot bound the loop, since without a directory it may hold refusedCount or
    // cutShortCount. The result is then empty, which no caller expects.
    for (std::size_t i = 0; entries && i < count; ++i)
        results.push_back(extractInto(album, entries->entry(i), directory));
    return results;
}

struct TargetCase {
    std::string what;
    std::string directory;  // below the scratch folder; "" works in out/ itself
};

void PrintTo(const TargetCase& c, std::ostream* out) { *out << c.what; }

class AlbumReaderTargets : public AlbumReader, public ::testing::WithParamInterface<TargetCase> {};

// Every photo comes back byte for byte with its stored date and time, and
// nothing else appears, whichever way the target folder is spelt.
TEST_P(AlbumReaderTargets, ExtractsEveryPhotoWithItsStamp)
{
    const TargetCase& c = GetParam();
    const std::vector<CraftedPhoto> photos = threePhotos();
    const int album = openCrafted(craftAlbum(photos)).album.release();
    ASSERT_GE(album, 0);
    std::vector<int> results;
    // An empty directory means the current one, so the process has to stand in out/ for it; the
    // other spellings are relative and start from the scratch folder.
    if (c.directory.empty()) {
        WorkingDirectory inTarget(target);
        results = extractAll(album, "");
    } else {
        WorkingDirectory inScratch(folder.path());
        results = extractAll(album, c.directory);
    }
    closeAlbum(album);

    EXPECT_EQ(results, (std::vector<int>{1, 1, 1})) << c.what;
    std::vector<std::string> expectedNames;
    for (const CraftedPhoto& photo : photos) {
        const std::string path = target + "/" + photo.name;
        EXPECT_EQ(readFile(path), photo.data) << photo.name;
        // Compared as a stamp and not as seconds, so the file's time has to turn back into the
        // very date and time words of the entry, for the first and last possible stamps too.
        EXPECT_EQ(platform::stampFromTime(modificationTime(path)), (platform::DosStamp{photo.date, photo.time}))
            << photo.name;
        expectedNames.push_back(photo.name);
    }
    // The photos are listed as ONE, TWO, THREE, but by name THREE comes before TWO.
    std::sort(expectedNames.begin(), expectedNames.end());
    EXPECT_EQ(namesIn(target), expectedNames) << "no hidden work file remains";
}

INSTANTIATE_TEST_SUITE_P(Spellings, AlbumReaderTargets,
                         ::testing::Values(TargetCase{"relative", "out"}, TargetCase{"trailing slash", "out/"},
                                           TargetCase{"dot components", "./out/../out"},
                                           TargetCase{"current directory", ""}));

// Changes bytes that carry no meaning for an extraction; the photos must come out as if nothing
// had been altered.
TEST_F(AlbumReader, ExtractsInAnyOrderAndKeepsReservedBytes)
{
    std::vector<CraftedPhoto> photos = threePhotos();
    Bytes bytes = craftAlbum(photos);
    bytes[entryOffsetOf(bytes, 1) + 3] = 0xAB;        // reserved head
    // The name starts at byte 64 of the entry. TWO.GIF takes seven bytes and its zero is at 71, so
    // byte 76 lies behind the end of the name.
    bytes[entryOffsetOf(bytes, 1) + 64 + 12] = 0xCD;  // after the name's terminator
    bytes[entryOffsetOf(bytes, 1) + 127] = 0xEF;      // reserved tail
    const int album = openCrafted(bytes).album.release();
    std::uint16_t count = 0;
    const std::optional<AlbumDirectory> directory = readDirectory(album, count);
    ASSERT_TRUE(directory);
    // The last photo is taken twice: the second time its own file is already in the folder, and
    // replacing it must succeed as well.
    for (std::size_t i : {2, 0, 1, 2})
        EXPECT_EQ(extractInto(album, directory->entry(i), target), 1) << i;
    closeAlbum(album);
    for (const CraftedPhoto& photo : photos)
        EXPECT_EQ(readFile(target + "/" + photo.name), photo.data);
}

TEST_F(AlbumReader, StampThatCannotBeSetDoesNotFailTheExtraction)
{
    const CraftedPhoto photo{"ODD.GIF", randomBytes(10, 3), 0x0000, 0x0000};  // month 0, day 0
    const int album = openCrafted(craftAlbum({photo})).album.release();
    // A date word of 0 names no day of the calendar, so there is no time to expect on the file;
    // the result and the bytes are what is checked.
    EXPECT_EQ(extractAll(album, target), std::vector<int>{1});
    closeAlbum(album);
    EXPECT_EQ(readFile(target + "/ODD.GIF"), photo.data);
}

// Damage found only on extraction: the photo gives -1 and leaves nothing, and
// a file of its name that was there before keeps its bytes and its time.
struct DamageCase {
    std::string what;
    std::function<void(Bytes&)> damage;
    std::size_t photo;  // the damaged one; the others still come out
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.what; }

class AlbumReaderDamage : public AlbumReader, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(AlbumReaderDamage, DamagedPhotoLeavesNothingAndHarmsNoFile)
{
    const DamageCase& c = GetParam();
    const std::vector<CraftedPhoto> photos = threePhotos();
    Bytes bytes = craftAlbum(photos);
    c.damage(bytes);
    const std::string victim = target + "/" + photos[c.photo].name;
    // An older file waits under the name of the damaged photo. Its time lies far in the past, so a
    // replacement, or a rewrite with the same bytes, would show in the time.
    writeFile(victim, textBytes("an older file of that name"));
    setModificationTime(victim, 1234567890);

    const int album = openCrafted(bytes).album.release();
    ASSERT_GE(album, 0);
    std::uint16_t count = 0;
    const std::optional<AlbumDirectory> directory = readDirectory(album, count);
    // The cases are damage that reading the directory does not notice; one that broke the
    // directory would stop here and belongs among the directory cases.
    ASSERT_TRUE(directory) << c.what;
    ASSERT_EQ(count, 3);
    for (std::size_t i = 0; i < count; ++i) {
        const int expected = i == c.photo ? -1 : 1;
        // verifyPhoto writes no output and gives a fault; it is turned into 1 or -1 here so that
        // both calls can be held to the same expectation for each photo.
        EXPECT_EQ((verifyPhoto(album, directory->entry(i)) == StoreFault::none ? 1 : -1), expected) << c.what << ": photo " << i;
        EXPECT_EQ(extractInto(album, directory->entry(i), target), expected) << c.what << ": photo " << i;
        if (i != c.photo) {
            EXPECT_EQ(readFile(target + "/" + photos[i].name), photos[i].data) << c.what;
        }
    }
    closeAlbum(album);

    EXPECT_EQ(readFile(victim), textBytes("an older file of that name")) << c.what;
    EXPECT_EQ(modificationTime(victim), 1234567890) << c.what;
    // Two extracted photos and the older file make three. Unlike a check by name, the count would
    // also show a leftover under a name nobody expects.
    EXPECT_EQ(std::distance(fs::directory_iterator(target), fs::directory_iterator()), 3) << c.what;
    EXPECT_EQ(readFile(albumPath), bytes) << "the reader never writes";
}

// The field is 32 bits wide at byte 90 of the entry. A negative offset is stored as its two's
// complement: -128 becomes 0xFFFFFF80.
void setEntryOffset(Bytes& album, std::size_t index, std::int64_t offset)
{
    put32(album, entryOffsetOf(album, index) + 90, static_cast<std::uint32_t>(offset));
}

// In the undamaged album the entries start at 128 and 756, so an offset of 128 in the second one
// points at a real entry, but the wrong one. The oversized dataSize is put on the last photo
// because no entry follows it: the directory still reads, and the extraction has to notice.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlbumReaderDamage,
    ::testing::Values(
        DamageCase{"last photo cut short", [](Bytes& a) { a.pop_back(); }, 2},
        DamageCase{"a byte changed", [](Bytes& a) { a[entryOffsetOf(a, 1) + 128 + 7000] ^= 0x10; }, 1},
        DamageCase{"checksum changed", [](Bytes& a) { a[entryOffsetOf(a, 0) + 82] ^= 1; }, 0},
        DamageCase{"entryOffset one too far",
                   [](Bytes& a) { setEntryOffset(a, 1, static_cast<std::int64_t>(entryOffsetOf(a, 1)) + 1); }, 1},
        DamageCase{"entryOffset at the header", [](Bytes& a) { setEntryOffset(a, 1, 0); }, 1},
        DamageCase{"entryOffset at the entry before", [](Bytes& a) { setEntryOffset(a, 1, 128); }, 1},
        DamageCase{"entryOffset past the end", [](Bytes& a) { setEntryOffset(a, 2, 1 << 30); }, 2},
        DamageCase{"negative entryOffset", [](Bytes& a) { setEntryOffset(a, 0, -128); }, 0},
        DamageCase{"dataSize longer than the album",
                   [](Bytes& a) { put32(a, entryOffsetOf(a, 2) + 78, 0x7FFFFFFF); }, 2}));

TEST_F(AlbumReader, EntryThatNoLongerMatchesTheFileIsRefused)
{
    const std::vector<CraftedPhoto> photos = threePhotos();
    Bytes bytes = craftAlbum(photos);
    const int album = openCrafted(bytes).album.release();
    std::uint16_t count = 0;
    const std::optional<AlbumDirectory> directory = readDirectory(album, count);
    ASSERT_TRUE(directory);
    // Another program changes the entry's time after the directory was read.
    put16(bytes, entryOffsetOf(bytes, 1) + 88, 0x1234);
    writeFile(albumPath, bytes);
    // The directory is not read again, so entry(1) still holds the old time. The photo's own bytes
    // are as they were, which leaves the changed entry as the reason to refuse.
    EXPECT_EQ(extractInto(album, directory->entry(1), target), -1);
    closeAlbum(album);
    EXPECT_TRUE(fs::is_empty(target));
}

// A stored name is only ever a plain name inside the target folder.
class AlbumReaderHostileNames : public AlbumReader, public ::testing::WithParamInterface<std::string> {};

TEST_P(AlbumReaderHostileNames, RefusedWithNothingCreatedAnywhere)
{
    const std::string& name = GetParam();
    // Without this folder "sub/X.GIF" would fail for want of it, and the test would not show that
    // the name itself is refused.
    fs::create_directory(target + "/sub");
    // Some other program may have left this file, so the test asks that its presence does not
    // change and not that it is absent.
    const bool tmpHadIt = fileExists("/tmp/X.GIF");
    const int album = openCrafted(craftAlbum({{name, randomBytes(100, 8)}})).album.release();
    ASSERT_GE(album, 0);
    const std::vector<std::string> before = everything();
    {
        WorkingDirectory inTarget(target);  // an empty directory is the current one
        EXPECT_EQ(extractAll(album, target), std::vector<int>{-1});
        EXPECT_EQ(extractAll(album, ""), std::vector<int>{-1});
    }
    closeAlbum(album);
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(fileExists("/tmp/X.GIF"), tmpHadIt);
}

// Backslash and drive names are refused too, although Linux would take them as plain names.
// "A\x7F" is split from "B.GIF" because a hex escape takes in as many hex digits as follow, and B
// is one.
INSTANTIATE_TEST_SUITE_P(Names, AlbumReaderHostileNames,
                         ::testing::Values("../X.GIF", "..\\X.GIF", "/tmp/X.GIF", "C:X.GIF", "sub/X.GIF", "..", ".",
                                           "", "A\nB.GIF", "A\x7F" "B.GIF", "A\x1B[2J.GIF", "X.GIF/"));

// An entry named like the album being read would replace it while it is read.
struct SelfCase {
    std::string what;
    std::string entryName;
    // Gets the album's path and the path the entry would be extracted to, and puts there what the
    // case needs before the album is opened.
    std::function<void(const std::string& album, const std::string& name)> make;
};

void PrintTo(const SelfCase& c, std::ostream* out) { *out << c.what; }

class AlbumReaderSelf : public AlbumReader, public ::testing::WithParamInterface<SelfCase> {};

TEST_P(AlbumReaderSelf, EntryNamingTheAlbumIsRefused)
{
    const SelfCase& c = GetParam();
    // The album lies inside the target folder here, unlike R.ALB, since that is how an entry can
    // come to name it.
    const std::string inTarget = target + "/SELF.ALB";
    const Bytes bytes = craftAlbum({{c.entryName, randomBytes(100, 9)}});
    writeFile(inTarget, bytes);
    c.make(inTarget, target + "/" + c.entryName);
    const std::vector<std::string> before = everything();

    const int album = openAlbum(inTarget).album.release();
    ASSERT_GE(album, 0);
    EXPECT_EQ(extractAll(album, target), std::vector<int>{-1}) << c.what;
    closeAlbum(album);
    EXPECT_EQ(readFile(inTarget), bytes) << c.what;
    EXPECT_EQ(everything(), before) << c.what;
}

// For its own name there is nothing to make, as the album already has it. The hard link has
// another name and is no link to look at, so it can be recognised only as being the same file as
// the open album.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlbumReaderSelf,
    ::testing::Values(
        SelfCase{"its own name", "SELF.ALB", [](const std::string&, const std::string&) {}},
        SelfCase{"a symbolic link to it", "LINK.GIF",
                 [](const std::string&, const std::string& link) { fs::create_symlink("SELF.ALB", link); }},
        SelfCase{"a hard link to it", "HARD.GIF",
                 [](const std::string& album, const std::string& link) { fs::create_hard_link(album, link); }}));

// What already has a photo's name in the target folder: only a regular file
// that may be written is replaced, whole and keeping its permissions; a link
// is never followed nor replaced, and nothing else is touched or waited on.
struct HolderCase {
    std::string what;
    std::function<void(const std::string& path)> make;
    bool replaced;
};

void PrintTo(const HolderCase& c, std::ostream* out) { *out << c.what; }

class AlbumReaderNameHolder : public AlbumReader, public ::testing::WithParamInterface<HolderCase> {};

TEST_P(AlbumReaderNameHolder, OnlyAWritableRegularFileIsReplacedAndItKeepsItsPermissions)
{
    const HolderCase& c = GetParam();
    const std::vector<CraftedPhoto> photos = threePhotos();
    writeFile(folder.file("victim"), textBytes("not to be touched"));
    // The middle photo meets the obstacle, so the results 1, -1, 1 also show that the photo after
    // a refused one still comes out.
    const std::string holder = target + "/TWO.GIF";
    c.make(holder);
    // symlink_status looks at the link itself; status would describe the file behind it, and fail
    // to show a link that was replaced by a regular file.
    const fs::file_status before = fs::symlink_status(holder);

    const int album = openCrafted(craftAlbum(photos)).album.release();
    EXPECT_EQ(extractAll(album, target), (std::vector<int>{1, c.replaced ? 1 : -1, 1})) << c.what;
    closeAlbum(album);
    EXPECT_EQ(readFile(folder.file("victim")), textBytes("not to be touched"));
    EXPECT_EQ(fs::symlink_status(holder).type(), before.type());
    EXPECT_EQ(fs::symlink_status(holder).permissions(), before.permissions()) << "permissions kept either way";
    if (c.replaced) {
        EXPECT_EQ(readFile(holder), photos[1].data);
    }
    // umask can be read only by setting it, so it is set to 0 and put back at once. With a mask of
    // 022 the new photo must have 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(static_cast<mode_t>(fs::status(target + "/ONE.GIF").permissions()), 0666 & ~mask)
        << "a new photo gets what any new file gets";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, AlbumReaderNameHolder,
    ::testing::Values(
        HolderCase{"a private regular file",
                   [](const std::string& path) {
                       writeFile(path, randomBytes(5000, 1));  // longer than the photo
                       fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
                   },
                   true},
        HolderCase{"a regular file open to its group",
                   [](const std::string& path) {
                       writeFile(path, textBytes("older"));
                       // This makes 0760, which a newly created photo would not have: a file made
                       // with 0666 gets no execute bit, so these permissions must have been
                       // carried over.
                       fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_write);
                   },
                   true},
        HolderCase{"a link to a file", [](const std::string& path) { fs::create_symlink("../victim", path); },
                   false},
        HolderCase{"a link that leads nowhere", [](const std::string& path) { fs::create_symlink("absent", path); },
                   false},
        HolderCase{"a named pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }, false},
        HolderCase{"a folder", [](const std::string& path) { fs::create_directory(path); }, false}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so spaces are dropped: "a
        // named pipe" becomes "anamedpipe". Two cases whose letters and digits agree would clash.
        std::string name;
        for (char ch : info.param.what)
            if (std::isalnum(static_cast<unsigned char>(ch)))
                name += ch;
        return name;
    });

// The target folder is opened once: when its path is made to lead elsewhere
// half-way (the folder moved away, a link in its place), the photos still
// go where the first one went.
TEST_F(AlbumReader, PhotosFollowTheFolderHandleNotItsPath)
{
    const std::vector<CraftedPhoto> photos = threePhotos();
    fs::create_directory(folder.file("victim"));
    const int album = openCrafted(craftAlbum(photos)).album.release();
    std::uint16_t count = 0;
    const std::optional<AlbumDirectory> directory = readDirectory(album, count);
    ASSERT_TRUE(directory);
    // Opened before the loop and held through it; extractPhoto gets this handle and never the
    // path.
    const platform::FileHolder output(platform::fileServices().openFolder(target));
    for (std::size_t i = 0; i < count; ++i) {
        EXPECT_EQ(extractPhoto(album, directory->entry(i), output.get()), StoreFault::none) << i;
        if (i == 0) {
            // From here on the path out leads to victim, while the handle still stands for the
            // folder now called out.old. Code that went back to the path would put the second and
            // third photos into victim.
            fs::rename(target, target + ".old");
            fs::create_directory_symlink(folder.file("victim"), target);
        }
    }
    closeAlbum(album);
    EXPECT_TRUE(fs::is_empty(folder.file("victim")));
    for (const CraftedPhoto& photo : photos)
        EXPECT_EQ(readFile(target + ".old/" + photo.name), photo.data) << photo.name;
}

// Until a photo is whole and verified it has no name in the folder: a kill
// at any moment leaves neither a part of it nor a temporary.
TEST_F(AlbumReader, APhotoHasNoNameUntilItIsWhole)
{
    const std::vector<CraftedPhoto> photos = threePhotos();
    const int album = openCrafted(craftAlbum(photos)).album.release();
    CountingFileServices counting;
    std::vector<std::vector<std::string>> seen;
    // The hook runs just before a write, so a snapshot shows the folder while that photo is still
    // unfinished. The iterator lists hidden names too, so a temporary would show up.
    counting.beforeEachWrite([&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(target))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        seen.push_back(names);
    });
    {
        // In place for the extraction alone; the album was opened before, and the hook refers to
        // locals that outlive this block.
        platform::ScopedFileServices servicesInPlace(counting);
        EXPECT_EQ(extractAll(album, target), (std::vector<int>{1, 1, 1}));
    }
    closeAlbum(album);
    // The snapshots can be matched to photos only with one write each, the 20,000 bytes of TWO.GIF
    // included. A smaller copy buffer that splits a photo would change this number and the list
    // below.
    ASSERT_EQ(seen.size(), 3u) << "one write for each photo";
    const std::vector<std::vector<std::string>> expected = {{}, {"ONE.GIF"}, {"ONE.GIF", "TWO.GIF"}};
    EXPECT_EQ(seen, expected);
}

TEST_F(AlbumReader, OutputThatCannotBeMadeLeavesNothing)
{
    fs::create_directory(target + "/TWO.GIF");
    writeFile(target + "/THREE.GIF", textBytes("kept read-only by its owner"));
    // Renaming a new file over this one would need write permission on the folder, not on the
    // file, so the system would not object. The refusal has to come from looking at the file's own
    // permissions.
    fs::permissions(target + "/THREE.GIF", fs::perms::owner_read | fs::perms::group_read);
    const int album = openCrafted(craftAlbum(threePhotos())).album.release();
    EXPECT_EQ(extractAll(album, target), (std::vector<int>{1, -1, -1}));
    // A target folder that does not exist fails for each photo and is not created on the way.
    EXPECT_EQ(extractAll(album, folder.file("missing")), (std::vector<int>{-1, -1, -1}));
    closeAlbum(album);
    EXPECT_TRUE(fs::is_directory(target + "/TWO.GIF"));
    EXPECT_EQ(readFile(target + "/THREE.GIF"), textBytes("kept read-only by its owner"));
    // ONE.GIF as the photo that came out, the folder TWO.GIF and the older THREE.GIF; a fourth
    // name would be something left behind by a failed output.
    EXPECT_EQ(std::distance(fs::directory_iterator(target), fs::directory_iterator()), 3);
    EXPECT_FALSE(fileExists(folder.file("missing")));
}

}  // namespace
}  // namespace kestrova::testing
