// The DIR that extract and salvage write into: a missing one is made (the
// last step only), anything else of its name is kept, and a DIR that cannot
// be meant (empty, or the name of a photo of the album) writes nothing.
#include <sys/stat.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "album_command_fixture.h"
#include "cli/target_folder.h"
#include "support/album_bytes.h"
#include "support/forwarding_file_services.h"

namespace kestrova::testing {
namespace {

namespace fs = std::filesystem;

// Runs extract and salvage against output folders that are missing, taken by something else, or
// named like a photo, and checks that the folder is either filled or everything is left as it was.
// Tests on the parameterised fixture run once for each command, whose name is the parameter. One
// test calls openTargetFolder in its own process instead, because a replaced file service would
// not reach a child process.
const std::vector<CraftedPhoto> tripPhotos = {
    {"SUNSET.GIF", textBytes("sunset")},
    {"BEACH.GIF", textBytes("beach")},
};

class TargetFolder : public AlbumCommand, public ::testing::WithParamInterface<std::string> {
protected:
    // Each test starts with the album as the only thing in the folder.
    TargetFolder() { writeFile(folder.file("TRIP.ALB"), craftAlbum(tripPhotos)); }

    // Whether the folder at path holds both photos, whole.
    bool holdsTheTrip(const std::string& path) const
    {
        // The folder is checked first, so the photos are read only when there is a folder to read
        // them from.
        return fs::is_directory(path) && readFile(path + "/SUNSET.GIF") == tripPhotos[0].data &&
               readFile(path + "/BEACH.GIF") == tripPhotos[1].data;
    }
};

TEST_P(TargetFolder, AMissingOneIsMadeWithTheUmaskAppliedAndFilled)
{
    // Both forms are made in the same folder; a slash at the end must not change what is made.
    for (const std::string target : {"NEW", "SLASHED/"}) {
        SCOPED_TRACE(target);
        // The umask belongs to the whole process and is inherited by the child, so it is changed
        // just for the run and put back before anything is checked.
        const mode_t mask = ::umask(027);
        const CommandOutcome outcome = run({GetParam(), "TRIP.ALB", target});
        ::umask(mask);
        EXPECT_EQ(outcome.exitStatus, success) << outcome.err;
        const std::string made = folder.file(target);
        EXPECT_TRUE(holdsTheTrip(made));
        // With the mask 027, full permissions of 0777 come down to 0750.
        EXPECT_EQ(fs::status(made).permissions(), fs::perms(0750));
    }
}

struct KeptName {
    std::string label;
    std::string target;
    // Puts in place whatever has the target's name; does nothing where the case needs none.
    void (*make)(const ScratchDir& folder);
    int status;
    std::string message;
};

const KeptName keptNames[] = {
    {"ParentMissing", "NOWHERE/NEW", [](const ScratchDir&) {}, cannotOpen,
     "'NOWHERE/NEW' is not a directory and cannot be made: only its last folder is made, and 'NOWHERE' is not a "
     "directory either"},
    {"RegularFile", "FILE", [](const ScratchDir& f) { writeFile(f.file("FILE"), textBytes("kept")); }, cannotOpen,
     "'FILE' is not a directory: it is a regular file"},
    {"LinkToAFile", "LINK",
     [](const ScratchDir& f) {
         writeFile(f.file("FILE"), textBytes("kept"));
         // The link's text is relative and is resolved from the folder the link is in, so it
         // reaches the FILE written just before.
         fs::create_symlink("FILE", f.file("LINK"));
     },
     cannotOpen, "'LINK' is not a directory: it is a regular file"},
    {"LinkLeadingNowhere", "LINK", [](const ScratchDir& f) { fs::create_symlink("GONE", f.file("LINK")); }, cannotOpen,
     "'LINK' is not a directory: it is a symbolic link that leads nowhere"},
    {"Empty", "", [](const ScratchDir&) {}, usageError, "takes no empty DIR: give . for the current directory"},
};

TEST_P(TargetFolder, WhatHasTheNameIsKeptAndNothingIsWritten)
{
    // All cases share one folder, so each has to be cleared away before the next is made.
    for (const KeptName& c : keptNames) {
        SCOPED_TRACE(c.label);
        c.make(folder);
        // Taken after make, so that the thing in the way counts as there before the run.
        const std::vector<std::string> namesBefore = folder.names();
        const CommandOutcome outcome = run({GetParam(), "TRIP.ALB", c.target});
        EXPECT_EQ(outcome.exitStatus, c.status);
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
        EXPECT_EQ(folder.names(), namesBefore);
        // Some cases make no FILE; where there is one, directly or behind a link, its contents
        // must not have been written over.
        if (fs::exists(folder.file("FILE"))) {
            EXPECT_EQ(readFile(folder.file("FILE")), textBytes("kept"));
        }
        // Removing a name that does not exist is no error, and removing LINK takes the link and
        // not what it leads to.
        for (const std::string name : {"FILE", "LINK"})
            fs::remove(folder.file(name));
    }
}

TEST_P(TargetFolder, NoneIsMadeForAnAlbumThatCannotBeOpened)
{
    const CommandOutcome outcome = run({GetParam(), "MISSING.ALB", "NEW"});
    EXPECT_EQ(outcome.exitStatus, cannotOpen);
    EXPECT_NE(outcome.err.find("cannot open 'MISSING.ALB'"), std::string::npos) << outcome.err;
    // The album has to be opened before the folder is made, or a mistyped album name would leave
    // an empty folder behind.
    EXPECT_FALSE(fs::exists(folder.file("NEW")));
}

// The command's name is also the test's name, so it has to be made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Commands, TargetFolder, ::testing::Values("extract", "salvage"),
                         [](const auto& info) { return info.param; });

// A folder the system refuses to make is reported with the system's reason.
class ReadOnlyFolders final : public ForwardingFileServices {
public:
    int makeFolderAt(FolderHandle, const std::string&) override
    {
        // Fails as the system call would, with -1 and the reason in errno, from which the message
        // takes its text.
        errno = EROFS;
        return -1;
    }
};

TEST(TargetFolderMaking, ARefusalGivesTheSystemsReasonAndNoFolder)
{
    ScratchDir scratch;
    // Declared outside the block below so that it outlives the scope that puts it in use.
    ReadOnlyFolders readOnly;
    platform::FileHolder target;
    cli::ExitStatus status;
    {
        // Replaces the file services only until the block ends; the checks after it use the real
        // ones again.
        platform::ScopedFileServices scoped(readOnly);
        ::testing::internal::CaptureStderr();
        status = cli::openTargetFolder(scratch.file("NEW"), target);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("cannot make the directory '" + scratch.file("NEW") + "': Read-only file system"),
                  std::string::npos)
            << err;
    }
    EXPECT_EQ(status, cli::ExitStatus::cannotOpen);
    // A caller that tested only the holder would also see that there is no folder.
    EXPECT_FALSE(target.isOpen());
    EXPECT_TRUE(scratch.names().empty());
}

// extract TRIP.ALB SUNSET.GIF is the photo asked for without the "." before it.
TEST_F(AlbumCommand, ExtractIntoAMissingFolderNamedAsAPhotoMakesNothingAndShowsTheForm)
{
    writeFile(folder.file("TRIP.ALB"), craftAlbum(tripPhotos));
    const struct {
        std::vector<std::string> arguments;
        std::string form;
    } cases[] = {
        {{"extract", "TRIP.ALB", "SUNSET.GIF"}, "kestrova-album extract 'TRIP.ALB' . 'SUNSET.GIF'"},
        {{"extract", "TRIP.ALB", "sunset.gif", "BEACH.GIF"}, "kestrova-album extract 'TRIP.ALB' . 'sunset.gif' 'BEACH.GIF'"},
    };
    // One folder serves both cases, since neither may leave anything in it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        const CommandOutcome outcome = run(c.arguments);
        EXPECT_EQ(outcome.exitStatus, usageError);
        // The name is repeated as typed: sunset.gif is recognised as SUNSET.GIF but shown in the
        // user's own letters, and further photos follow it in the suggested command.
        EXPECT_NE(outcome.err.find("'" + c.arguments[2] + "' is a photo of 'TRIP.ALB', not a directory; to extract it "
                                   "here: " + c.form + "\n"),
                  std::string::npos)
            << outcome.err;
        EXPECT_EQ(folder.names(), std::vector<std::string>{"TRIP.ALB"});
    }

    // A folder that already has the name is a folder the user chose.
    fs::create_directory(folder.file("SUNSET.GIF"));
    // The same arguments that were refused above now succeed, because the name is a folder that
    // exists. No photo is named, so the argument is only the target.
    const CommandOutcome outcome = run({"extract", "TRIP.ALB", "SUNSET.GIF"});
    EXPECT_EQ(outcome.exitStatus, success) << outcome.err;
    EXPECT_EQ(readFile(folder.file("SUNSET.GIF/SUNSET.GIF")), tripPhotos[0].data);
}

}  // namespace
}  // namespace kestrova::testing
