// extract with chosen photos, cat, and --version: the real command, run as
// a child process.
#include <gtest/gtest.h>

#include "album_command_fixture.h"
#include "support/album_bytes.h"

namespace kestrova::testing {
namespace {

// The tests lean on the order: photos[1] is the one with a mixed-case name, and also the one that
// gets damaged, its 20000 bytes being counted on when its last byte is flipped.
const std::vector<CraftedPhoto> photos = {
    {"P1.GIF", randomBytes(3000, 31)},
    {"Photo2.gif", randomBytes(20000, 32)},
    {"P3.GIF", randomBytes(50, 33)},
};

// One choice of photos and what extract must make of it. The names in extracted are compared with
// the folder's, so they are spelled as stored in the album, not as typed.
struct ChosenCase {
    std::string label;
    std::vector<std::string> chosen;
    int status;
    std::vector<std::string> extracted;  // sorted
    std::string message;
};

// photo2.GIF finds Photo2.gif, and the file gets the stored spelling. A name that is not in the
// album fails the run but does not hold back the others: P1.GIF is still written, and the status
// is photoFailed.
const ChosenCase chosenCases[] = {
    {"One", {"P3.GIF"}, success, {"P3.GIF"}, ""},
    {"LetterCaseIgnored", {"photo2.GIF", "p1.gif"}, success, {"P1.GIF", "Photo2.gif"}, ""},
    {"OneMissing", {"P1.GIF", "NONE.GIF"}, photoFailed, {"P1.GIF"}, "'NONE.GIF' is not in 'THE.ALB'"},
};

void PrintTo(const ChosenCase& c, std::ostream* os) { *os << c.label; }

class ExtractChosen : public AlbumCommand, public ::testing::WithParamInterface<ChosenCase> {};

TEST_P(ExtractChosen, WritesOnlyThePhotosNamed)
{
    writeFile(folder.file("THE.ALB"), craftAlbum(photos));
    std::vector<std::string> arguments = {"extract", "THE.ALB", "."};
    arguments.insert(arguments.end(), GetParam().chosen.begin(), GetParam().chosen.end());

    const CommandOutcome extracted = run(arguments);
    EXPECT_EQ(extracted.exitStatus, GetParam().status) << extracted.err;
    EXPECT_EQ(extracted.out, "");
    // An empty message means standard error must be silent; otherwise the text need only occur
    // somewhere in it.
    if (GetParam().message.empty()) {
        EXPECT_EQ(extracted.err, "");
    } else {
        EXPECT_NE(extracted.err.find(GetParam().message), std::string::npos) << extracted.err;
    }
    std::vector<std::string> expected = GetParam().extracted;
    // Appending keeps the list sorted, because THE.ALB comes after each name that starts with P.
    expected.push_back("THE.ALB");
    EXPECT_EQ(folder.names(), expected);
    // Photos not chosen are passed over here; the comparison of names above has already settled
    // which files must exist.
    for (const CraftedPhoto& photo : photos) {
        if (fileExists(folder.file(photo.name))) {
            EXPECT_EQ(readFile(folder.file(photo.name)), photo.data) << photo.name;
        }
    }
}

// The labels become parts of test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Choices, ExtractChosen, ::testing::ValuesIn(chosenCases),
                         [](const auto& info) { return info.param.label; });

TEST_F(AlbumCommand, CatWritesASoundPhotoByteForByteAndNothingElse)
{
    writeFile(folder.file("THE.ALB"), craftAlbum(photos));
    const CommandOutcome shown = run({"cat", "THE.ALB", "photo2.GIF"});
    EXPECT_EQ(shown.exitStatus, success) << shown.err;
    EXPECT_EQ(shown.err, "");
    EXPECT_EQ(Bytes(shown.out.begin(), shown.out.end()), photos[1].data);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"THE.ALB"});
}

// Standard output caught in a file opened for writing only, as `> file`
// opens it: a photo of several chunks goes out whole.
TEST_F(AlbumCommand, CatOfALargePhotoIntoAWriteOnlyFileWritesItWhole)
{
    const Bytes large = randomBytes(600000, 91);
    writeFile(folder.file("THE.ALB"), craftAlbum({{"LARGE.GIF", large}}));
    const CommandOutcome shown = run({"cat", "THE.ALB", "LARGE.GIF"});
    EXPECT_EQ(shown.exitStatus, success) << shown.err;
    EXPECT_EQ(shown.err, "");
    EXPECT_EQ(Bytes(shown.out.begin(), shown.out.end()), large);
}

TEST_F(AlbumCommand, CatOfADamagedOrMissingPhotoWritesNothing)
{
    Bytes album = craftAlbum(photos);
    // A photo's bytes follow its 128-byte entry, so 128 + 19999 reaches the last of the 20000.
    // Flipping one bit leaves the lengths right, so the damage shows only once the whole photo has
    // been summed.
    album[entryOffsetOf(album, 1) + 128 + 19999] ^= 0x01;  // the last byte, after a first chunk went through
    writeFile(folder.file("THE.ALB"), album);
    const struct {
        std::string photo;
        std::string message;
    } cases[] = {
        {"Photo2.gif", "'Photo2.gif' not written: it is damaged"},
        {"NONE.GIF", "'NONE.GIF' is not in 'THE.ALB'"},
    };
    for (const auto& c : cases) {
        const CommandOutcome shown = run({"cat", "THE.ALB", c.photo});
        EXPECT_EQ(shown.exitStatus, photoFailed);
        // Empty output even for the damaged last byte means the whole photo is checked before the
        // first byte of it is written.
        EXPECT_EQ(shown.out, "");
        EXPECT_NE(shown.err.find(c.message), std::string::npos) << shown.err;
    }
}

TEST_F(AlbumCommand, CatThatCannotWriteItsOutputFails)
{
    writeFile(folder.file("THE.ALB"), craftAlbum(photos));
    // On Linux /dev/full can be opened for writing, but a write to it fails with ENOSPC, so the
    // photo is sound and only its output fails.
    const CommandOutcome shown = runAlbumCommand({"cat", "THE.ALB", "P1.GIF"}, folder.path(), "/dev/full");
    EXPECT_TRUE(shown.ended);
    EXPECT_EQ(shown.exitStatus, photoFailed);
    EXPECT_NE(shown.err.find("'P1.GIF' not written: standard output did not take it whole"), std::string::npos)
        << shown.err;
}

TEST_F(AlbumCommand, VersionNamesTheProgramAndItsVersion)
{
    const CommandOutcome shown = run({"--version"});
    EXPECT_EQ(shown.exitStatus, success);
    EXPECT_EQ(shown.out, "kestrova-album (Kestrova) 1.00\n");
    EXPECT_EQ(shown.err, "");
    const CommandOutcome full = runAlbumCommand({"--version"}, folder.path(), "/dev/full");
    EXPECT_EQ(full.exitStatus, photoFailed);
    EXPECT_NE(full.err.find("cannot write the version"), std::string::npos) << full.err;
}

// Started with its standard streams closed, the command holds them on
// /dev/null: the album, the folder and the photos get numbers of their
// own, and what it says goes nowhere.
TEST_F(AlbumCommand, StandardStreamsClosedAtStartAreHeldOpen)
{
    Bytes album = craftAlbum(photos);
    // Damaging the second photo gives the command something to report while standard error is
    // closed. Were the streams not held open, a photo's file could get descriptor 2, and the
    // message would land in it.
    album[entryOffsetOf(album, 1) + 128] ^= 0x01;
    writeFile(folder.file("THE.ALB"), album);
    const CommandOutcome extracted = runAlbumCommandWithStreamsClosed({"extract", "THE.ALB"}, folder.path());
    ASSERT_TRUE(extracted.ended);
    EXPECT_EQ(extracted.exitStatus, photoFailed);
    for (std::size_t i = 0; i < photos.size(); ++i) {
        if (i != 1) {
            EXPECT_EQ(readFile(folder.file(photos[i].name)), photos[i].data) << photos[i].name;
        }
    }
    EXPECT_FALSE(holdsHiddenFile(folder));
    const CommandOutcome version = runAlbumCommandWithStreamsClosed({"--version"}, folder.path());
    EXPECT_EQ(version.exitStatus, success);
}

}  // namespace
}  // namespace kestrova::testing
