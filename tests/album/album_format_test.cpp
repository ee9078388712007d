/*
 * Checks the album format down to single bytes: the checksum, the 128-byte header and entry
 * records, and the rule for plain file names. Albums written by the store are compared with worked
 * numbers and with albums crafted by the test support code. The record tests go the other way,
 * decoding crafted bytes and encoding them back.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <string_view>

#include "album/album_format.h"
#include "album/album_reader.h"
#include "album/album_writer.h"
#include "album_expectations.h"
#include "support/album_bytes.h"
#include "support/scratch_dir.h"

namespace kestrova::testing {
namespace {

using namespace kestrova::album;

// The letters are 97 + 98 + 99 = 294, and a length of 0 gives 0.
TEST(ByteSum, WorkedExamples)
{
    const Bytes abc = textBytes("abc");
    EXPECT_EQ(byteSum(abc.data(), abc.size()), 294u);
    EXPECT_EQ(byteSum(abc.data(), 0), 0u);

    // One chunk's sum needs more than 16 bits.
    const Bytes full(16384, 255);
    EXPECT_EQ(byteSum(full.data(), full.size()), 4177920u);

    // The sum is taken modulo 2^32: 17,000,000 x 255 = 4,335,000,000.
    const Bytes huge(17000000, 255);
    // Subtracting 2^32 = 4294967296 once leaves 40032704; the cast makes the same reduction.
    EXPECT_EQ(byteSum(huge.data(), huge.size()), static_cast<std::uint32_t>(4335000000ULL));
}

// The vector path and the tail loop must agree with a plain loop at every
// alignment and for lengths around the 64-byte blocks.
TEST(ByteSum, MatchesAPlainLoopAtEveryAlignmentAndLength)
{
    // The furthest slice ends at 15 + 65535 = 65550, so 70000 bytes cover every case.
    const Bytes data = randomBytes(70000, 7);
    for (std::size_t start = 0; start < 16; ++start) {
        for (std::size_t length : {0, 1, 7, 15, 16, 17, 63, 64, 65, 127, 128, 129, 255, 1000, 16383, 16384, 65535}) {
            // The plain loop gets a copy, while byteSum reads the original buffer at the offset,
            // which is what varies its alignment.
            const Bytes slice(data.begin() + static_cast<std::ptrdiff_t>(start),
                              data.begin() + static_cast<std::ptrdiff_t>(start + length));
            EXPECT_EQ(byteSum(data.data() + start, length), plainSum(slice))
                << "start " << start << " length " << length;
        }
    }
}

class AlbumLayout : public ::testing::Test {
protected:
    ScratchDir folder;
    WorkingDirectory here{folder.path()};
};

TEST_F(AlbumLayout, EmptyAlbumIsTheHeaderAlone)
{
    // The creation time cannot be set by the test, so the clock is read on both sides of the
    // create and the stored value must lie between the two.
    const auto before = static_cast<std::uint32_t>(std::time(nullptr));
    const int album = createAlbum("EMPTY.ALB");
    ASSERT_GE(album, 0);
    EXPECT_EQ(closeAlbum(album), 0);
    const auto after = static_cast<std::uint32_t>(std::time(nullptr));

    const Bytes bytes = readFile("EMPTY.ALB");
    ASSERT_EQ(bytes.size(), 128u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8), (Bytes{'Z', 'E', 'P', 'H', 'A', 'L', 0, 0}));
    // The header length, 128, starts at byte 8 and the entry count, 0, at byte 12, low byte first.
    EXPECT_EQ(Bytes(bytes.begin() + 8, bytes.begin() + 14), (Bytes{0x80, 0, 0, 0, 0, 0}));
    EXPECT_GE(get32(bytes, 14), before);
    EXPECT_LE(get32(bytes, 14), after);
    // The 110 bytes after the creation time, 18 to 127, are zero.
    EXPECT_EQ(Bytes(bytes.begin() + 18, bytes.end()), Bytes(110, 0));
}

TEST_F(AlbumLayout, TwoPhotosMakeTheWorkedExampleByteForByte)
{
    writeFile("ONE.GIF", randomBytes(1000, 1));
    writeFile("TWO.GIF", randomBytes(2000, 2));
    // Two different times, so that stamps swapped between the entries would be noticed.
    setModificationTime("ONE.GIF", 1700000000);
    setModificationTime("TWO.GIF", 1600000000);
    const int album = createAlbum("TWO.ALB");
    ASSERT_GE(album, 0);
    ASSERT_EQ(appendPhoto(album, "ONE.GIF"), StoreFault::none);
    ASSERT_EQ(appendPhoto(album, "TWO.GIF"), StoreFault::none);
    ASSERT_EQ(closeAlbum(album), 0);

    const Bytes bytes = readFile("TWO.ALB");
    // The header's 128 bytes, then 128 + 1000 and 128 + 2000 for the photos, make 3384.
    ASSERT_EQ(bytes.size(), 3384u);
    EXPECT_EQ(get16(bytes, 12), 2);
    // Each entry holds its own position at offset 90. The second starts at 128 + 128 + 1000 =
    // 1256.
    EXPECT_EQ(get32(bytes, 128 + 90), 128u);
    EXPECT_EQ(get32(bytes, 1256 + 90), 1256u);
    EXPECT_EQ(bytes, craftedLike(bytes, {photoOnDisk("ONE.GIF", "ONE.GIF"), photoOnDisk("TWO.GIF", "TWO.GIF")}));
}

TEST_F(AlbumLayout, ChecksumOfAbcIsStoredLittleEndian)
{
    writeFile("ABC.GIF", textBytes("abc"));
    const int album = createAlbum("ABC.ALB");
    ASSERT_GE(album, 0);
    ASSERT_EQ(appendPhoto(album, "ABC.GIF"), StoreFault::none);
    closeAlbum(album);
    const Bytes bytes = readFile("ABC.ALB");
    ASSERT_EQ(bytes.size(), 128u + 128u + 3u);
    // The sum 294 is 0x126, stored low byte first at offset 82 of the entry, which itself follows
    // the 128-byte header.
    EXPECT_EQ(Bytes(bytes.begin() + 128 + 82, bytes.begin() + 128 + 86), (Bytes{0x26, 0x01, 0x00, 0x00}));
}

// The name is a string_view because one case contains a zero byte, where a plain C string would
// end.
struct NameCase {
    std::string_view name;
    bool plain;
    const char* why;
};

TEST(PlainFileName, EachRuleOnItsOwn)
{
    using namespace std::string_view_literals;
    // A hex escape takes in every hex digit after it. A new case needs a character other than 0-9
    // or A-F behind the escape, or a split literal.
    const NameCase cases[] = {
        {"PHOTO1.GIF", true, "a plain 8.3 name"},
        {"ABCDEFGHI.GIF", true, "13 characters: the length is not this test's concern"},
        {"...", true, "only . and .. name a folder"},
        {"a..b", true, "two dots inside a name"},
        {".HIDDEN", true, "a leading dot"},
        {"\xC3\x89T.GIF", true, "bytes of 0x80 and up"},
        {"", false, "empty"},
        {".", false, "the folder itself"},
        {"..", false, "the folder above"},
        {"PICS/A.GIF", false, "a slash"},
        {"PICS\\A.GIF", false, "a backslash"},
        {"C:A.GIF", false, "a colon"},
        {"A\x01.GIF", false, "control character 0x01"},
        {"A\x1F.GIF", false, "control character 0x1F"},
        {"A\x7F.GIF", false, "DEL, 0x7F"},
        {"A\0B.GIF"sv, false, "a zero byte"},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(isPlainFileName(c.name), c.plain) << c.why;
}

// Every field comes back from where the format puts it, reserved bytes too,
// so that an entry read from a file encodes back to the same 128 bytes.
TEST(AlbumRecords, DecodeFromTheirOffsetsAndEncodeBackUnchanged)
{
    Bytes crafted = craftEntry("PHOTO1.GIF", 0x01020304, 0xA1B2C3D4, 0x5A2C, 0x6B52, 0x7F001234);
    // These three bytes belong to no decoded field: the name and numbers below must read as
    // crafted, yet the bytes must return on encoding.
    crafted[0] = 0xEE;
    crafted[77] = 0x11;
    crafted[127] = 0x99;
    RecordBytes record;
    std::copy(crafted.begin(), crafted.end(), record.begin());

    const AlbumEntry entry = decodeEntry(record);
    EXPECT_EQ(entry.name(), "PHOTO1.GIF");
    EXPECT_EQ(entry.dataSize, 0x01020304);
    EXPECT_EQ(entry.checksum, 0xA1B2C3D4u);
    EXPECT_EQ(entry.fileDate, 0x5A2C);
    EXPECT_EQ(entry.fileTime, 0x6B52);
    EXPECT_EQ(entry.entryOffset, 0x7F001234);
    EXPECT_EQ(encodeEntry(entry), record);

    // A name that fills all 14 bytes has no terminator and is taken whole.
    crafted = craftEntry("ABCDEFGHIJKLMN", 0, 0, 0, 0, 128);
    std::copy(crafted.begin(), crafted.end(), record.begin());
    EXPECT_EQ(decodeEntry(record).name(), "ABCDEFGHIJKLMN");

    // The lower-case signature and negative time show that decoding keeps what it finds without
    // correcting it. The count 0x0102 has two different bytes, so a swapped order would show.
    Bytes header = craftHeader(0x0102, "zephal", -5);
    header[127] = 0x42;
    std::copy(header.begin(), header.end(), record.begin());
    const AlbumHeader decoded = decodeHeader(record);
    EXPECT_EQ(decoded.headerLength, 128);
    EXPECT_EQ(decoded.entryCount, 0x0102);
    EXPECT_EQ(decoded.createdTime, -5);
    EXPECT_EQ(encodeHeader(decoded), record);
}

}  // namespace
}  // namespace kestrova::testing
