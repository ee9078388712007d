// The album's limits reached on purpose: a directory holds at most 511
// photos, and an album stays below 2 GiB, since its offsets are signed 32-bit.
#include <gtest/gtest.h>

#include "album/album_reader.h"
#include "album/album_writer.h"
#include "support/store_calls.h"
#include "support/command_runner.h"
#include "hardening_support.h"
#include "headless_program.h"
#include "platform/pc_keys.h"
#include "support/album_bytes.h"
#include "support/scratch_dir.h"

namespace kestrova::testing {
namespace {

const std::string thankYou = "Thank you for supporting Brimwell Software, Inc.\n";

constexpr std::int64_t lengthLimit = std::int64_t{1} << 31;
constexpr std::int64_t recordBytes = 128;

std::string numberedPhoto(int number)
{
    char name[16];
    std::snprintf(name, sizeof name, "P%03d.GIF", number);
    return name;
}

struct DirectoryCase {
    const char* what;
    std::uint16_t headerCount;  // of the 512 photos the file holds
    bool extracted;
};

void PrintTo(const DirectoryCase& c, std::ostream* out) { *out << c.what; }

class DirectoryLimit : public ::testing::TestWithParam<DirectoryCase> {};

// The file always holds 512 sound photos: only the count tells the cases apart.
TEST_P(DirectoryLimit, TheProgramExtracts511PhotosAndRefusesACountOf512)
{
    std::vector<CraftedPhoto> photos;
    for (int number = 1; number <= 512; ++number)
        photos.push_back({numberedPhoto(number), randomBytes(40 + number % 61, static_cast<std::uint32_t>(number))});
    Bytes album = craftAlbum(photos);
    put16(album, 12, GetParam().headerCount);
    ScratchDir folder;
    writeFile(folder.file("MANY.ALB"), album);

    const std::vector<int> dismissBox = {keys::enter};
    const ProgramOutcome outcome =
        runHeadlessProgram(folder.path(), {}, GetParam().extracted ? std::vector<int>{} : dismissBox);
    ASSERT_TRUE(outcome.exited) << "killed by signal " << outcome.status;
    EXPECT_EQ(outcome.status, 255);
    EXPECT_EQ(outcome.standardOutput, thankYou);
    EXPECT_EQ(anyScreenShows(outcome, "No photos to extract!"), !GetParam().extracted);
    EXPECT_FALSE(anyScreenShows(outcome, "Unable to extract photo"));
    if (!GetParam().extracted) {
        EXPECT_EQ(folder.names(), std::vector<std::string>{"MANY.ALB"});
        return;
    }
    ASSERT_EQ(folder.names().size(), 1u + 511u);
    for (int number = 1; number <= 511; ++number)
        EXPECT_EQ(readFile(folder.file(photos[number - 1].name)), photos[number - 1].data) << number;
    EXPECT_FALSE(fileExists(folder.file(numberedPhoto(512)))) << "a photo beyond the count was extracted";
}

INSTANTIATE_TEST_SUITE_P(Counts, DirectoryLimit,
                         ::testing::Values(DirectoryCase{"count511", 511, true}, DirectoryCase{"count512", 512, false}),
                         [](const auto& info) { return std::string(info.param.what); });

struct LengthCase {
    const char* what;
    std::int64_t albumEnd;  // where the album would end after the append
    bool appended;
};

void PrintTo(const LengthCase& c, std::ostream* out) { *out << c.what; }

class AlbumLengthLimit : public ::testing::TestWithParam<LengthCase> {};

// The album before the append is one photo of zeros that takes no room, long
// enough that a small photo brings it to the limit.
TEST_P(AlbumLengthLimit, AnAppendThatWouldReach2GiBIsRefusedAndLeavesTheAlbumAsItWas)
{
    ScratchDir folder;
    WorkingDirectory here(folder.path());
    const Bytes photo = randomBytes(1000, 7);
    writeFile("LAST.GIF", photo);
    const std::int64_t lengthBefore = GetParam().albumEnd - recordBytes - static_cast<std::int64_t>(photo.size());
    writeSparseAlbum("BIG.ALB", "ZEROS.GIF", static_cast<std::int32_t>(lengthBefore - 2 * recordBytes));
    const Bytes startBefore = fileStart("BIG.ALB", 2 * recordBytes);

    const platform::FileHandle album = album::openAlbum("BIG.ALB").album.release();
    ASSERT_GE(album, 0);
    EXPECT_EQ(album::appendPhoto(album, "LAST.GIF"), GetParam().appended ? album::StoreFault::none : album::StoreFault::sizeLimit);

    if (!GetParam().appended) {
        album::closeAlbum(album);
        EXPECT_EQ(fileSize("BIG.ALB"), lengthBefore);
        EXPECT_EQ(fileStart("BIG.ALB", 2 * recordBytes), startBefore);
        return;
    }
    EXPECT_EQ(fileSize("BIG.ALB"), GetParam().albumEnd);
    // The last photo, just below the limit, reads back whole.
    std::uint16_t count = 0;
    const std::optional<album::AlbumDirectory> directory = readDirectory(album, count);
    ASSERT_TRUE(directory) << "count " << count;
    ASSERT_EQ(directory->count(), 2);
    EXPECT_EQ(directory->entry(1).entryOffset, lengthBefore);
    ScratchDir out;
    EXPECT_EQ(extractInto(album, directory->entry(1), out.path()), 1);
    album::closeAlbum(album);
    EXPECT_EQ(readFile(out.file("LAST.GIF")), photo);
}

INSTANTIATE_TEST_SUITE_P(Ends, AlbumLengthLimit,
                         ::testing::Values(LengthCase{"endsOneBelow2GiB", lengthLimit - 1, true},
                                           LengthCase{"wouldEndAt2GiB", lengthLimit, false},
                                           LengthCase{"wouldEndPast2GiB", lengthLimit + 500, false}),
                         [](const auto& info) { return std::string(info.param.what); });

// A create whose photos together would reach 2 GiB: the photo of zeros
// takes no room, so nothing big is written when it is refused.
class CreateLengthLimit : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeFile(folder.file("SMALL.GIF"), small);
        writeFile(folder.file("KEEP.ALB"), older);
    }

    // The length of HUGE.GIF with which KEEP.ALB, holding SMALL.GIF and
    // HUGE.GIF, would end at albumEnd.
    std::int64_t hugeLengthFor(std::int64_t albumEnd) const
    {
        return albumEnd - 3 * recordBytes - static_cast<std::int64_t>(small.size());
    }

    ScratchDir folder;
    const Bytes small = randomBytes(1000, 8);
    const Bytes older = craftAlbum({{"OLD.GIF", randomBytes(3000, 9)}});
};

TEST_F(CreateLengthLimit, ThePhotoThatWouldCarryTheAlbumTo2GiBIsRefusedAndTheOldAlbumStays)
{
    writeSparseFile(folder.file("HUGE.GIF"), hugeLengthFor(lengthLimit));
    const std::vector<std::string> namesBefore = folder.names();

    const CommandOutcome outcome = runAlbumCommand({"create", "KEEP.ALB", "SMALL.GIF", "HUGE.GIF"}, folder.path());
    ASSERT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.exitStatus, 1);
    EXPECT_NE(outcome.err.find("HUGE.GIF"), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("2 GiB"), std::string::npos) << outcome.err;
    EXPECT_EQ(readFile(folder.file("KEEP.ALB")), older);
    EXPECT_EQ(folder.names(), namesBefore);
}

// Copies 2 GiB: behind the slow switch.
TEST_F(CreateLengthLimit, AnAlbumOneByteShortOf2GiBIsMadeAndTestsSound)
{
    if (!slowTestsEnabled())
        GTEST_SKIP() << "writes 2 GiB; set KESTROVA_SLOW_TESTS=1 to run it";
    if (!hasFreeRoom(folder.path(), 3 * gibibyte))
        GTEST_SKIP() << "needs 3 GiB free in " << folder.path();
    writeSparseFile(folder.file("HUGE.GIF"), hugeLengthFor(lengthLimit - 1));

    const CommandOutcome created = runAlbumCommand({"create", "KEEP.ALB", "SMALL.GIF", "HUGE.GIF"}, folder.path());
    ASSERT_TRUE(created.ended);
    EXPECT_EQ(created.exitStatus, 0) << created.err;
    EXPECT_EQ(fileSize(folder.file("KEEP.ALB")), lengthLimit - 1);
    const CommandOutcome tested = runAlbumCommand({"test", "KEEP.ALB"}, folder.path());
    ASSERT_TRUE(tested.ended);
    EXPECT_EQ(tested.exitStatus, 0) << tested.err;
}

}  // namespace
}  // namespace kestrova::testing
