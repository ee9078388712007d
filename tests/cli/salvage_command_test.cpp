// kestrova-album salvage on albums damaged in the ways old disks damage
// them: the real command, run as a child process, over real files.
#include <map>

#include <gtest/gtest.h>

#include "album_command_fixture.h"
#include "support/album_bytes.h"

namespace kestrova::testing {
namespace {

// Builds albums in memory, spoils chosen bytes, runs salvage on them as a child process, and
// compares its exit status, its messages and the files it leaves with what each case lists. The
// damage cases built on soundAlbum share three photos with fixed sizes and seeds, so the offsets
// in their messages can be worked out by hand. Two further tests cover the current folder as
// output and arguments that cannot be opened. The globals here copy from one another during
// initialisation, so threePhotos must stay defined before allThree and allThree before
// salvageCases.
const std::vector<CraftedPhoto> threePhotos = {
    {"P1.GIF", randomBytes(3000, 21)},
    {"P2.GIF", randomBytes(17000, 22)},
    {"P3.GIF", randomBytes(5000, 23)},
};

// The header and each entry take 128 bytes, so P1's entry is at 128, P2's at 128 + 128 + 3000 =
// 3256 and P3's at 3256 + 128 + 17000 = 20384. A changed size or order moves the offsets in the
// messages below.
Bytes soundAlbum() { return craftAlbum(threePhotos); }

Bytes photo(std::size_t index) { return threePhotos[index].data; }

using Files = std::map<std::string, Bytes>;

struct SalvageCase {
    // Also becomes part of the test's name, where googletest allows no spaces or punctuation and
    // no duplicates.
    std::string label;
    // Called when the test runs; a lambda fits here only as long as it captures nothing.
    Bytes (*album)();
    int status;
    Files recovered;                    // exactly what the output folder holds afterwards
    std::vector<std::string> messages;  // each somewhere on standard error
};

const Files allThree = {{"P1.GIF", photo(0)}, {"P2.GIF", photo(1)}, {"P3.GIF", photo(2)}};

const SalvageCase salvageCases[] = {
    {"Sound", soundAlbum, success, allThree,
     {"'P1.GIF' at offset 128: recovered", "'P2.GIF' at offset 3256: recovered", "3 of 3 photos found were recovered"}},
    {"CountTooLow",
     [] {
         Bytes album = soundAlbum();
         // Three photos still follow a header that now counts one: the photos have to be found by
         // their entries and not by this number.
         put16(album, 12, 1);
         return album;
     },
     success, allThree, {"3 of 3 photos found"}},
    {"CountTooHigh",
     [] {
         Bytes album = soundAlbum();
         put16(album, 12, 9);
         return album;
     },
     success, allThree, {"3 of 3 photos found"}},
    {"HeaderZeroed",
     [] {
         Bytes album = soundAlbum();
         // Stops just short of P1's entry at 128, so the whole header is lost and no entry is
         // touched.
         std::fill(album.begin(), album.begin() + 128, 0);
         return album;
     },
     success, allThree, {"3 of 3 photos found"}},
    {"NoMagic",
     [] {
         Bytes album = soundAlbum();
         // Only the first six bytes change; the count at offset 12 keeps its value.
         std::copy_n("GIF89a", 6, album.begin());
         return album;
     },
     success, allThree, {"3 of 3 photos found"}},
    {"EntryMidChainZeroed",
     [] {
         Bytes album = soundAlbum();
         // P2's 17000 bytes stay in the album but nothing describes them any more. P2 therefore
         // counts as not found, which gives 2 of 2 and success where a found but damaged photo
         // would give photoFailed.
         std::fill_n(album.begin() + static_cast<std::ptrdiff_t>(entryOffsetOf(album, 1)), 128, 0);
         return album;
     },
     success, {{"P1.GIF", photo(0)}, {"P3.GIF", photo(2)}}, {"2 of 2 photos found"}},
    {"EntryMidChainWithAWrongSize",
     [] {
         Bytes album = soundAlbum();
         // The false size leads to 3256 + 128 + 16000 = 19384, which is 1000 bytes before P3's
         // real entry at 20384. P3 must be recovered all the same, while P2 is found but fails.
         put32(album, entryOffsetOf(album, 1) + 78, 16000);
         return album;
     },
     photoFailed, {{"P1.GIF", photo(0)}, {"P3.GIF", photo(2)}},
     {"'P2.GIF' at offset 3256: not recovered: it is damaged", "2 of 3 photos found"}},
    {"CutInsideTheLastPhoto",
     [] {
         Bytes album = soundAlbum();
         // Leaves P3's entry whole with 4900 of its 5000 bytes.
         album.resize(album.size() - 100);
         return album;
     },
     photoFailed, {{"P1.GIF", photo(0)}, {"P2.GIF", photo(1)}},
     {"'P3.GIF' at offset 20384: not recovered: it is cut short", "2 of 3 photos found"}},
    {"JunkAfterTheEnd",
     [] {
         Bytes album = soundAlbum();
         // A seed of its own keeps these bytes different from the photos' data.
         const Bytes junk = randomBytes(70000, 24);
         album.insert(album.end(), junk.begin(), junk.end());
         return album;
     },
     success, allThree, {"3 of 3 photos found"}},
    {"SameNameThreeTimes",
     [] {
         // Names clash without regard to case: pic.gif meets PIC.GIF, and pic~1.gif would meet
         // PIC~1.GIF, so it gets ~2. LONGNAME1 stays nine characters long, its last two giving way
         // to ~1. The second entry is at 128 + 128 + 5 = 261, after the five bytes of "first".
         return craftAlbum({{"PIC.GIF", textBytes("first")}, {"PIC.GIF", textBytes("second")},
                            {"pic.gif", textBytes("third")}, {"LONGNAME1.GIF", textBytes("long")},
                            {"LONGNAME1.GIF", textBytes("long again")}});
     },
     success,
     {{"PIC.GIF", textBytes("first")},
      {"PIC~1.GIF", textBytes("second")},
      {"pic~2.gif", textBytes("third")},
      {"LONGNAME1.GIF", textBytes("long")},
      {"LONGNAM~1.GIF", textBytes("long again")}},
     {"'PIC.GIF' at offset 261: recovered as 'PIC~1.GIF', as its name was taken (by a photo before it, or by something kept in the folder)",
      "recovered as 'pic~2.gif'", "recovered as 'LONGNAM~1.GIF'", "5 of 5 photos found"}},
    {"HostileStoredName",
     [] { return craftAlbum({{"../OUT.GIF", textBytes("escape")}, {"\x1b[2J.GIF", textBytes("clear")},
                             {"FINE.GIF", textBytes("fine")}}); },
     photoFailed, {{"FINE.GIF", textBytes("fine")}},
     {"'../OUT.GIF' at offset 128: not recovered: its stored name is not a plain file name",
      "'\\x1b[2J.GIF' at offset 262: not recovered", "1 of 3 photos found"}},
    {"EmptyAlbum", [] { return craftHeader(0); }, success, {}, {"0 of 0 photos found"}},
    {"NothingLikeAnAlbum", [] { return randomBytes(5000, 25); }, notAnAlbum, {},
     {"'THE.ALB' holds nothing like an album"}},
};

// Googletest finds this by argument lookup and prints the label in a failure instead of the
// album's expected bytes.
void PrintTo(const SalvageCase& c, std::ostream* os) { *os << c.label; }

class Salvage : public AlbumCommand, public ::testing::WithParamInterface<SalvageCase> {};

TEST_P(Salvage, RecoversEverySoundPhotoAndReportsEachOneFound)
{
    const Bytes album = GetParam().album();
    writeFile(folder.file("THE.ALB"), album);
    // A folder apart from the album's, so that its listing holds nothing but what salvage wrote.
    ScratchDir out;

    const CommandOutcome salvaged = run({"salvage", "THE.ALB", out.path()});
    EXPECT_EQ(salvaged.exitStatus, GetParam().status) << salvaged.err;
    EXPECT_EQ(salvaged.out, "");
    // Each message is looked for by itself; their order and any other text on standard error are
    // not checked.
    for (const std::string& message : GetParam().messages)
        EXPECT_NE(salvaged.err.find(message), std::string::npos) << message << " in\n" << salvaged.err;
    std::vector<std::string> names;
    for (const auto& [name, bytes] : GetParam().recovered) {
        names.push_back(name);
        EXPECT_EQ(readFile(out.file(name)), bytes) << name;
    }
    std::sort(names.begin(), names.end());
    // The loop above proves the expected files are there; this proves there are no others, such as
    // part of a photo that failed.
    EXPECT_EQ(out.names(), names);
    // Salvage may only read the album, however damaged it is.
    EXPECT_EQ(readFile(folder.file("THE.ALB")), album);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"THE.ALB"});
}

INSTANTIATE_TEST_SUITE_P(Albums, Salvage, ::testing::ValuesIn(salvageCases),
                         [](const auto& info) { return info.param.label; });

TEST_F(AlbumCommand, SalvageIntoTheCurrentFolderKeepsStoredStamps)
{
    writeFile(folder.file("THE.ALB"), soundAlbum());
    // With no folder given, the photos land beside the album, which is why THE.ALB is among the
    // names below.
    const CommandOutcome salvaged = run({"salvage", "THE.ALB"});
    EXPECT_EQ(salvaged.exitStatus, success) << salvaged.err;
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"P1.GIF", "P2.GIF", "P3.GIF", "THE.ALB"}));
    const CommandOutcome listed = run({"list", "THE.ALB"});
    EXPECT_NE(listed.out.find("P1.GIF\t3000\t2025-01-12 13:26:36"), std::string::npos) << listed.out;
    // The stored stamp is local time, as DOS kept it.
    std::tm local{};
    // The file system keeps a moment, not a local time, so it is converted back in the local zone
    // before it is compared, to the minute, with the stamp that list prints.
    const std::time_t modified = modificationTime(folder.file("P1.GIF"));
    ::localtime_r(&modified, &local);
    EXPECT_EQ((std::vector<int>{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min}),
              (std::vector<int>{2025, 1, 12, 13, 26}));
}

TEST_F(AlbumCommand, SalvageOfWhatCannotBeOpenedOrIntoNoFolderCannotOpen)
{
    writeFile(folder.file("THE.ALB"), soundAlbum());
    writeFile(folder.file("FILE"), textBytes("x"));
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"salvage", "MISSING.ALB"}, "cannot open 'MISSING.ALB': no such file"},
        {{"salvage", "."}, "cannot open '.': not a regular file"},
        {{"salvage", "THE.ALB", "FILE"}, "'FILE' is not a directory"},
        {{"salvage", "THE.ALB", "MISSING/NEW"}, "'MISSING/NEW' is not a directory and cannot be made"},
    };
    for (const auto& c : cases) {
        const CommandOutcome outcome = run(c.arguments);
        EXPECT_EQ(outcome.exitStatus, cannotOpen) << outcome.err;
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    }
    // Checked once after all four runs: none of them may have left a new folder or a photo behind.
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"FILE", "THE.ALB"}));
}

}  // namespace
}  // namespace kestrova::testing
