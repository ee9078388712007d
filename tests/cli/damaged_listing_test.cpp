// list over albums whose directory is damaged: the real command, run as a
// child process. Sound rows still print; each damaged entry is said on
// standard error with what is wrong, never with its stored fields.
#include <gtest/gtest.h>

#include "album_command_fixture.h"
#include "support/album_bytes.h"

namespace kestrova::testing {
namespace {

// The words are short enough to check the sums in rows by hand: "one" is 111 + 110 + 101 = 322,
// which is 0x142.
const std::vector<CraftedPhoto> threePhotos = {
    {"P1.GIF", textBytes("one")},
    {"P2.GIF", textBytes("two!")},
    {"P3.GIF", textBytes("three")},
};

// The row list gives a sound photo of threePhotos.
const std::string rows[] = {
    "P1.GIF\t3\t2025-01-12 13:26:36\t00000142\n",
    "P2.GIF\t4\t2025-01-12 13:26:36\t0000017b\n",
    "P3.GIF\t5\t2025-01-12 13:26:36\t00000218\n",
};

// threePhotos with the second one's entry changed.
Bytes withSecondEntry(void (*change)(Bytes& album, std::size_t entry))
{
    Bytes album = craftAlbum(threePhotos);
    // The index counts from 0 while list counts from 1, so index 1 is the entry its messages call
    // entry 2.
    change(album, entryOffsetOf(album, 1));
    return album;
}

// Date and time are packed as in MS-DOS: years since 1980, month and day in 7, 4 and 5 bits; hour,
// minute and halved seconds in 5, 6 and 5. So 0x5A2C is 45, 1, 12, or 2025-01-12, and 0x6B52 is
// 13, 26, 18, or 13:26:36.
Bytes withSecondStamp(std::uint16_t date, std::uint16_t time)
{
    std::vector<CraftedPhoto> photos = threePhotos;
    photos[1].date = date;
    photos[1].time = time;
    return craftAlbum(photos);
}

struct DamagedDirectory {
    std::string label;
    Bytes album;
    std::string listed;                 // all of standard output
    std::vector<std::string> messages;  // each somewhere on standard error
};

void PrintTo(const DamagedDirectory& c, std::ostream* os) { *os << c.label; }

// The header counts two entries, but they hold only zeros: offset, name and date are wrong at
// once, which makes list join several reasons in one message.
Bytes zeroedEntries()
{
    Bytes album = craftHeader(2);
    album.resize(album.size() + 2 * 128, 0);
    return album;
}

const std::string impossibleStamp = "its stored date or time is impossible";

// The bad stamps each break one field: 0x5BAC has month 13, 0x5A9F is April 31, 24 << 11 is hour
// 24, and 30 stands for 60 seconds. The offset at entry + 90 is set to 128, where the first entry
// stands. A size of 0xFFFFFFFF is -1 as a signed number and leaves no rows at all, not even that
// of P1.GIF.
const DamagedDirectory damagedDirectories[] = {
    {"ZeroedEntries", zeroedEntries(), "",
     {"entry 1 is damaged: it does not stand at its own offset; its stored name is empty; " + impossibleStamp,
      "entry 2 is damaged: ", "'THE.ALB' is damaged: 2 of its 2 entries are not listed"}},
    {"NotAtItsOffset", withSecondEntry([](Bytes& album, std::size_t entry) { put32(album, entry + 90, 128); }),
     rows[0] + rows[2], {"entry 2 ('P2.GIF') is damaged: it does not stand at its own offset\n"}},
    {"PhotoRunsPastTheEnd",
     [] {
         Bytes album = craftAlbum(threePhotos);
         album.pop_back();
         return album;
     }(),
     rows[0] + rows[1], {"entry 3 ('P3.GIF') is damaged: the album ends before its photo does\n"}},
    {"EmptyName", withSecondEntry([](Bytes& album, std::size_t entry) { std::fill_n(&album[entry + 64], 14, 0); }),
     rows[0] + rows[2], {"entry 2 is damaged: its stored name is empty\n"}},
    {"NameWithAFolder", withSecondEntry([](Bytes& album, std::size_t entry) { album[entry + 66] = '/'; }),
     rows[0] + rows[2], {"entry 2 ('P2/GIF') is damaged: its stored name is not a plain file name\n"}},
    {"MonthThirteen", withSecondStamp(0x5BAC, 0x6B52), rows[0] + rows[2],
     {"entry 2 ('P2.GIF') is damaged: " + impossibleStamp + "\n"}},
    {"ThirtyFirstOfApril", withSecondStamp(0x5A9F, 0x6B52), rows[0] + rows[2], {impossibleStamp}},
    {"HourTwentyFour", withSecondStamp(0x5A2C, 24 << 11), rows[0] + rows[2], {impossibleStamp}},
    {"SixtySeconds", withSecondStamp(0x5A2C, 30), rows[0] + rows[2], {impossibleStamp}},
    {"NegativeSize",
     withSecondEntry([](Bytes& album, std::size_t entry) { put32(album, entry + 78, 0xFFFFFFFF); }), "",
     {"'THE.ALB' is damaged"}},
};

class ListOfADamagedDirectory : public AlbumCommand, public ::testing::WithParamInterface<DamagedDirectory> {};

TEST_P(ListOfADamagedDirectory, PrintsTheSoundRowsAndSaysWhatIsDamaged)
{
    writeFile(folder.file("THE.ALB"), GetParam().album);
    const CommandOutcome listed = run({"list", "THE.ALB"});
    EXPECT_EQ(listed.exitStatus, photoFailed);
    // Standard output is compared whole, so a row for a damaged entry fails the test as surely as
    // a missing sound one.
    EXPECT_EQ(listed.out, GetParam().listed);
    for (const std::string& message : GetParam().messages)
        EXPECT_NE(listed.err.find(message), std::string::npos) << message << "\n" << listed.err;
    // No stored date is shown for what is not listed, on either stream.
    for (const std::string stamp : {"1980-", "2025-"})
        EXPECT_EQ(listed.err.find(stamp), std::string::npos) << listed.err;
}

INSTANTIATE_TEST_SUITE_P(Damages, ListOfADamagedDirectory, ::testing::ValuesIn(damagedDirectories),
                         [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace kestrova::testing
