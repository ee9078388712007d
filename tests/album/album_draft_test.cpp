/*
 * Checks that a new album is built beside an older one of the same name and takes its place only
 * when finished. Each test runs for a bare file name, a relative path and an absolute path,
 * starting from a folder that already holds the older album. The tests append to a draft, then
 * finish or discard it, and compare the album's bytes and the folder's names with those from
 * before. One test repeats the build with a different file call failing each time.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "album/album_draft.h"
#include "album/album_writer.h"
#include "album_expectations.h"
#include "support/album_bytes.h"
#include "support/faulty_file_services.h"
#include "support/open_descriptors.h"
#include "support/scratch_dir.h"

namespace kestrova::testing {
namespace {

using namespace kestrova::album;
namespace fs = std::filesystem;

// A folder with an older album that a new build is to replace.
class AlbumDraftTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        fs::create_directory("albums");
        writeFile("NEW.GIF", randomBytes(3000, 31));
        writeFile(finalPath(), older);
    }

    std::string finalPath() const { return GetParam() == "ABSOLUTE" ? folder.file("albums/D.ALB") : GetParam(); }
    // A bare name such as "D.ALB" has no parent path, which would be an empty string, so the
    // current folder is named as "." instead. "albums/D.ALB" gives "albums".
    std::string finalFolder() const
    {
        const fs::path path(finalPath());
        return path.has_parent_path() ? path.parent_path().string() : ".";
    }

    // Members are set up in this order, and `here` needs the path of `folder`, so the two must not
    // change places.
    ScratchDir folder;
    WorkingDirectory here{folder.path()};
    const Bytes older = craftAlbum({{"OLD1.GIF", randomBytes(9000, 32)}, {"OLD2.GIF", randomBytes(10, 33)}});
};

TEST_P(AlbumDraftTest, FinishedDraftReplacesTheOlderAlbumWhole)
{
    const std::vector<std::string> namesBefore = namesIn(finalFolder());
    std::optional<AlbumDraft> draft = startAlbumDraft(finalPath()).draft;
    ASSERT_TRUE(draft);
    ASSERT_EQ(appendPhoto(draft->album, "NEW.GIF"), StoreFault::none);
    EXPECT_EQ(readFile(finalPath()), older) << "the older album stays until the draft is finished";
    EXPECT_EQ(finishAlbumDraft(*draft), StoreFault::none);

    const Bytes bytes = readFile(finalPath());
    EXPECT_EQ(bytes, craftedLike(bytes, {photoOnDisk("NEW.GIF", "NEW.GIF")}));
    EXPECT_EQ(namesIn(finalFolder()), namesBefore) << "no work file remains";
}

TEST_P(AlbumDraftTest, DiscardedDraftLeavesTheOlderAlbumAsItWas)
{
    const std::vector<std::string> namesBefore = namesIn(finalFolder());
    // Taken before the draft opens its file, so a handle left open by the discard shows up as a
    // higher count at the end.
    const long descriptors = openDescriptorCount();
    std::optional<AlbumDraft> draft = startAlbumDraft(finalPath()).draft;
    ASSERT_TRUE(draft);
    ASSERT_EQ(appendPhoto(draft->album, "NEW.GIF"), StoreFault::none);
    discardAlbumDraft(*draft);
    EXPECT_EQ(readFile(finalPath()), older);
    EXPECT_EQ(namesIn(finalFolder()), namesBefore);
    EXPECT_EQ(openDescriptorCount(), descriptors);
}

// Whichever call fails, the older album is either still there byte for byte
// or replaced by the complete new one, as the result says.
TEST_P(AlbumDraftTest, FailureAnywhereLeavesTheOlderAlbumOrTheWholeNewOne)
{
    const std::vector<std::string> namesBefore = namesIn(finalFolder());
    // Each round fails the next call in sequence. Once the number exceeds the calls a build makes,
    // no fault fires, and that clean round ends the loop.
    for (long call = 1;; ++call) {
        SCOPED_TRACE("failing call " + std::to_string(call));
        // An earlier round may have replaced the album, so the older one is put back before the
        // fault services are installed.
        writeFile(finalPath(), older);
        const long descriptors = openDescriptorCount();
        FaultyFileServices faults;
        faults.failCall(call);
        int result = -1;
        {
            platform::ScopedFileServices servicesInPlace(faults);
            std::optional<AlbumDraft> draft = startAlbumDraft(finalPath()).draft;
            // A failed finish is not followed by a discard, so the name and descriptor checks
            // below require finishAlbumDraft to clean up by itself.
            if (draft && appendPhoto(draft->album, "NEW.GIF") == StoreFault::none)
                result = finishAlbumDraft(*draft) == StoreFault::none ? 1 : -1;
            else if (draft)
                discardAlbumDraft(*draft);
        }
        const Bytes bytes = readFile(finalPath());
        if (result == 1) {
            EXPECT_EQ(bytes, craftedLike(bytes, {photoOnDisk("NEW.GIF", "NEW.GIF")}));
        } else {
            EXPECT_EQ(bytes, older);
        }
        EXPECT_EQ(namesIn(finalFolder()), namesBefore);
        EXPECT_EQ(openDescriptorCount(), descriptors);
        if (::testing::Test::HasFailure() || !faults.faulted())
            break;
    }
}

TEST_P(AlbumDraftTest, DraftThatCannotTakeItsPlaceIsRemoved)
{
    const std::vector<std::string> namesBefore = namesIn(finalFolder());
    std::optional<AlbumDraft> draft = startAlbumDraft(finalPath()).draft;
    ASSERT_TRUE(draft);
    // Something else takes the name while the draft is being written.
    fs::remove(finalPath());
    fs::create_directory(finalPath());
    // A file inside keeps the folder from being empty, so it can be neither overwritten by a
    // rename nor removed as an empty folder.
    writeFile(finalPath() + "/KEEP", {});
    EXPECT_NE(finishAlbumDraft(*draft), StoreFault::none);
    EXPECT_TRUE(fs::is_directory(finalPath()));
    // The folder now bears the album's old name, so the list matches the earlier one unless the
    // draft's work file is still there.
    EXPECT_EQ(namesIn(finalFolder()), namesBefore);
}

TEST_P(AlbumDraftTest, ReadOnlyAlbumOrFolderOfThatNameIsKeptAndNoDraftStarts)
{
    // This replaces the whole permission set, leaving nobody the right to write to the album.
    fs::permissions(finalPath(), fs::perms::owner_read | fs::perms::group_read);
    std::vector<std::string> namesBefore = namesIn(finalFolder());
    EXPECT_FALSE(startAlbumDraft(finalPath()).draft);
    EXPECT_EQ(readFile(finalPath()), older);
    EXPECT_EQ(namesIn(finalFolder()), namesBefore);

    // Second half: the same path is now a folder, which must be refused as well and left in place.
    fs::remove(finalPath());
    fs::create_directory(finalPath());
    namesBefore = namesIn(finalFolder());
    EXPECT_FALSE(startAlbumDraft(finalPath()).draft);
    EXPECT_TRUE(fs::is_directory(finalPath()));
    EXPECT_EQ(namesIn(finalFolder()), namesBefore);
}

// "ABSOLUTE" is a marker that finalPath turns into a path, because the scratch folder does not
// exist yet when the parameters are listed.
INSTANTIATE_TEST_SUITE_P(Places, AlbumDraftTest, ::testing::Values("D.ALB", "albums/D.ALB", "ABSOLUTE"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // Test names may not contain the dots and slashes of these paths, so
                             // each gets a name of letters.
                             return info.param == "D.ALB" ? std::string("CurrentFolder")
                                    : info.param == "ABSOLUTE" ? std::string("AbsolutePath")
                                                               : std::string("RelativeFolder");
                         });

TEST(AlbumDraft, NoDraftInAFolderThatDoesNotExist)
{
    ScratchDir folder;
    EXPECT_FALSE(startAlbumDraft(folder.file("missing/D.ALB")).draft);
    // The missing parent folder must not be created on the way to the failure either.
    EXPECT_TRUE(folder.names().empty());
}

}  // namespace
}  // namespace kestrova::testing
