/*
 * Checks what creating an album and appending to it leave on disk, by comparing whole files or by
 * reading single header and entry fields. The fixture builds a one-photo W.ALB, and the tests
 * append through a helper that opens and closes the album around each append, so they read back a
 * closed file. A refused append must leave the album as it was. Two parameterized suites build on
 * the same fixture, one for photo names and one for lengths near 2^31.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fcntl.h>
#include <unistd.h>

#include "album/album_format.h"
#include "album/album_reader.h"
#include "album/album_writer.h"
#include "album_expectations.h"
#include "support/album_bytes.h"
#include "support/open_descriptors.h"
#include "support/scratch_dir.h"

namespace kestrova::testing {
namespace {

using namespace kestrova::album;
namespace fs = std::filesystem;

// Works in a folder that holds one album W.ALB of one photo.
class AlbumWriter : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeFile("FIRST.GIF", randomBytes(300, 1));
        const int album = createAlbum("W.ALB");
        ASSERT_GE(album, 0);
        ASSERT_EQ(appendPhoto(album, "FIRST.GIF"), StoreFault::none);
        ASSERT_EQ(closeAlbum(album), 0);
        before = readFile("W.ALB");
    }

    // Appends to W.ALB through a fresh read-write handle.
    int appendToAlbum(const std::string& photoPath)
    {
        // release() takes the handle from its owner, so the closeAlbum below is the one close and
        // its result can be checked. The checks here are EXPECT because ASSERT needs a function
        // that returns void.
        const int album = openAlbum("W.ALB").album.release();
        EXPECT_GE(album, 0);
        // Every fault becomes -1, so callers learn that an append was refused but not why.
        const int result = appendPhoto(album, photoPath) == StoreFault::none ? 1 : -1;
        EXPECT_EQ(closeAlbum(album), 0);
        return result;
    }

    ScratchDir folder;
    // Declared after folder because it is built from its path; members are destroyed in reverse
    // order, so this one goes before the folder does.
    WorkingDirectory here{folder.path()};
    // W.ALB as SetUp left it, which a refused append must reproduce exactly.
    Bytes before;
};

TEST_F(AlbumWriter, CreateReplacesAnExistingAlbumByAnEmptyOne)
{
    const int album = createAlbum("W.ALB");
    ASSERT_GE(album, 0);
    ASSERT_EQ(closeAlbum(album), 0);
    const Bytes bytes = readFile("W.ALB");
    EXPECT_EQ(bytes, craftedLike(bytes, {}));
}

TEST_F(AlbumWriter, CreateRefusesWhatCannotBeAFileAndLeavesNothingOpen)
{
    fs::create_directory("DIR.ALB");
    // Counted before the failing calls, so a descriptor left open by either one shows as a
    // difference.
    const long descriptors = openDescriptorCount();
    EXPECT_EQ(createAlbum("DIR.ALB"), -1);
    EXPECT_EQ(createAlbum("missing/NEW.ALB"), -1);
    EXPECT_EQ(openDescriptorCount(), descriptors);
    EXPECT_TRUE(fs::is_directory("DIR.ALB"));
}

TEST_F(AlbumWriter, ZeroBytePhotoGetsAnEntryAloneAndTheNextFollowsAtOnce)
{
    writeFile("EMPTY.GIF", {});
    writeFile("NEXT.GIF", randomBytes(10, 2));
    ASSERT_EQ(appendToAlbum("EMPTY.GIF"), 1);
    EXPECT_EQ(readFile("W.ALB").size(), before.size() + 128);
    ASSERT_EQ(appendToAlbum("NEXT.GIF"), 1);

    const Bytes bytes = readFile("W.ALB");
    EXPECT_EQ(bytes, craftedLike(bytes, {photoOnDisk("FIRST.GIF", "FIRST.GIF"), photoOnDisk("EMPTY.GIF", "EMPTY.GIF"),
                                         photoOnDisk("NEXT.GIF", "NEXT.GIF")}));
    // Entries count from 0, so 1 is EMPTY.GIF, after FIRST.GIF.
    const std::size_t emptyEntry = entryOffsetOf(bytes, 1);
    EXPECT_EQ(get32(bytes, emptyEntry + 78), 0u);
    EXPECT_EQ(get32(bytes, emptyEntry + 82), 0u);
    EXPECT_EQ(entryOffsetOf(bytes, 2), emptyEntry + 128);
}

// Neither an equal name nor equal content makes the writer merge or refuse the second photo.
TEST_F(AlbumWriter, SamePhotoTwiceGivesTwoEntries)
{
    ASSERT_EQ(appendToAlbum("FIRST.GIF"), 1);
    const Bytes bytes = readFile("W.ALB");
    const CraftedPhoto first = photoOnDisk("FIRST.GIF", "FIRST.GIF");
    EXPECT_EQ(bytes, craftedLike(bytes, {first, first}));
}

struct NameCase {
    std::string what;
    std::string fileOnDisk;   // created, with its folders, before the append
    std::string givenPath;    // what appendPhoto is asked for
    std::string storedName;   // empty: refused, the album left as it was
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << c.what; }

// SetUp runs anew for each case, so a name accepted in one case is not in the album of the next.
class AlbumWriterNames : public AlbumWriter, public ::testing::WithParamInterface<NameCase> {};

TEST_P(AlbumWriterNames, StoresTheLastComponentOrRefusesWithNothingWritten)
{
    const NameCase& c = GetParam();
    // An empty fileOnDisk means the file is created at givenPath itself.
    const std::string onDisk = c.fileOnDisk.empty() ? c.givenPath : c.fileOnDisk;
    if (fs::path(onDisk).has_parent_path())
        fs::create_directories(fs::path(onDisk).parent_path());
    // The file exists even for names that must be refused, so a refusal comes from the name and
    // not from a missing photo.
    writeFile(onDisk, randomBytes(40, 3));
    // ABSOLUTE is a marker, since the scratch folder's path is known only at run time.
    const std::string given = c.givenPath == "ABSOLUTE" ? folder.file(onDisk) : c.givenPath;

    const long descriptors = openDescriptorCount();
    const int result = appendToAlbum(given);
    EXPECT_EQ(openDescriptorCount(), descriptors);
    const Bytes bytes = readFile("W.ALB");
    if (c.storedName.empty()) {
        EXPECT_EQ(result, -1) << c.what;
        EXPECT_EQ(bytes, before) << c.what;
    } else {
        EXPECT_EQ(result, 1) << c.what;
        EXPECT_EQ(bytes, craftedLike(bytes, {photoOnDisk("FIRST.GIF", "FIRST.GIF"), photoOnDisk(onDisk, c.storedName)}))
            << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AlbumWriterNames,
    ::testing::Values(
        // The Linux port keeps the name as the file system has it.
        NameCase{"lower case relative name", "", "photo1.gif", "photo1.gif"},
        NameCase{"directory part", "sub/Photo2.Gif", "sub/Photo2.Gif", "Photo2.Gif"},
        NameCase{"dot components", "sub/P3.GIF", "./sub/../sub/P3.GIF", "P3.GIF"},
        NameCase{"absolute path", "P4.GIF", "ABSOLUTE", "P4.GIF"},
        NameCase{"13 characters fit", "", "ABCDEFGHI.GIF", "ABCDEFGHI.GIF"},
        NameCase{"non-ASCII bytes", "", "\xC3\x89T\xC3\x89.GIF", "\xC3\x89T\xC3\x89.GIF"},
        NameCase{"14 characters do not fit", "", "ABCDEFGHIJ.GIF", ""},
        NameCase{"long name in a folder", "sub/LONGER-THAN-13.GIF", "sub/LONGER-THAN-13.GIF", ""},
        NameCase{"colon", "", "C:X.GIF", ""},
        NameCase{"backslash", "", "..\\X.GIF", ""},
        NameCase{"newline", "", "A\nB.GIF", ""},
        NameCase{"control character", "", std::string("A\x01") + "B.GIF", ""},
        NameCase{"delete character", "", "A\x7F" "B.GIF", ""}));

TEST_F(AlbumWriter, PhotoThatCannotBeReadLeavesTheAlbumUnchanged)
{
    // Unlike the other paths in the loop, this one exists but is no regular file.
    fs::create_directory("FOLDER.GIF");
    for (const std::string missing : {"MISSING.GIF", "nowhere/X.GIF", "", "FOLDER.GIF"}) {
        const long descriptors = openDescriptorCount();
        EXPECT_EQ(appendToAlbum(missing), -1) << missing;
        EXPECT_EQ(readFile("W.ALB"), before) << missing;
        EXPECT_EQ(openDescriptorCount(), descriptors) << missing;
    }
}

// The reader holds at most 511 entries, so the writer makes no 512th.
TEST_F(AlbumWriter, AlbumOf511EntriesTakesNoMore)
{
    // The album is a bare header that claims this many entries with none behind it, so the outcome
    // depends on the header's count. From 510 the append gives 128 header + 128 entry + 300 photo
    // bytes.
    for (std::uint16_t count : {510, 511}) {
        writeFile("W.ALB", craftHeader(count));
        const int result = appendToAlbum("FIRST.GIF");
        const Bytes bytes = readFile("W.ALB");
        if (count == 510) {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(get16(bytes, 12), 511);
            EXPECT_EQ(bytes.size(), 128u + 128u + 300u);
        } else {
            EXPECT_EQ(result, -1);
            EXPECT_EQ(bytes, craftHeader(511));
        }
    }
}

// dataSize and entryOffset are signed 32-bit: the album must stay below 2^31
// bytes. Sparse files keep this small and fast.
struct LimitCase {
    std::string what;
    std::int64_t albumLength;
    std::int64_t photoLength;
    bool accepted;
};

void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.what; }

class AlbumWriterLimit : public AlbumWriter, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(AlbumWriterLimit, RefusesAnAppendThatWouldReach2To31Bytes)
{
    const LimitCase& c = GetParam();
    writeFile("W.ALB", craftHeader(0));
    // Lengthening the file leaves a hole after the header, whose count stays 0. The new entry
    // still goes at the end of the file, at albumLength, and not right after the header.
    ASSERT_EQ(::truncate("W.ALB", c.albumLength), 0);
    writeFile("BIG.GIF", {});
    ASSERT_EQ(::truncate("BIG.GIF", c.photoLength), 0);

    EXPECT_EQ(appendToAlbum("BIG.GIF"), c.accepted ? 1 : -1) << c.what;
    const int album = ::open("W.ALB", O_RDONLY);
    ASSERT_GE(album, 0);
    // Only the header and the new entry are read, as the album can be almost 2 GiB long.
    Bytes header(128);
    ASSERT_EQ(::pread(album, header.data(), header.size(), 0), 128);
    if (c.accepted) {
        EXPECT_EQ(fileSize("W.ALB"), c.albumLength + 128 + c.photoLength);
        EXPECT_EQ(get16(header, 12), 1);
        Bytes entry(128);
        ASSERT_EQ(::pread(album, entry.data(), entry.size(), c.albumLength), 128);
        EXPECT_EQ(get32(entry, 78), static_cast<std::uint32_t>(c.photoLength));
        EXPECT_EQ(get32(entry, 90), static_cast<std::uint32_t>(c.albumLength));
    } else {
        EXPECT_EQ(fileSize("W.ALB"), c.albumLength) << c.what;
        EXPECT_EQ(header, craftHeader(0)) << c.what;
    }
    ::close(album);
}

// Widened before the shift, because 2^31 does not fit a 32-bit int.
constexpr std::int64_t limit = std::int64_t{1} << 31;

// The total is albumLength + 128 for the entry + photoLength. The first case gives 2^31 - 228 +
// 128 + 99 = 2^31 - 1 and is accepted; the second and third give exactly 2^31. The last photo has
// 2^32 + 10 bytes, which cut to 32 bits would pass as 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlbumWriterLimit,
    ::testing::Values(LimitCase{"ends one byte below the limit", limit - 128 - 99 - 1, 99, true},
                      LimitCase{"ends at the limit", limit - 128 - 100, 100, false},
                      LimitCase{"photo alone reaches the limit", 128, limit - 256, false},
                      LimitCase{"photo beyond 32 bits would wrap to a small size", 128, (limit << 1) + 10, false}));

}  // namespace
}  // namespace kestrova::testing
