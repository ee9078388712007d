/*
 * Runs the POSIX file services against real files, folders, links and pipes, and checks many
 * results by a second route such as std::filesystem or the helpers for tests. The fixture gives
 * each test a scratch folder as its working directory, so short names like "FILE" belong to that
 * test alone. Handles are plain numbers that a test closes itself or hands to a FileHolder, and
 * the calls ending in At take an open folder's handle with a name inside it. The tests of
 * temporary names also use child processes to foresee a name, which ties them to a strict order of
 * steps.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "platform/dos_stamp.h"
#include "platform/file_services.h"
#include "support/child_process.h"
#include "support/open_descriptors.h"
#include "support/scratch_dir.h"

namespace kestrova::testing {
namespace {

namespace fs = std::filesystem;
using platform::DosStamp;
using platform::FileHandle;
using platform::SeekOrigin;

// Asks for the POSIX services directly, not through fileServices(), so a replacement installed
// there has no effect on these tests.
platform::FileServices& files() { return platform::posixFileServices(); }

std::string realPath(const std::string& path)
{
    // Given a null buffer, realpath allocates the result with malloc, so it must be freed here. An
    // unresolvable path gives null and becomes an empty string.
    char* resolved = ::realpath(path.c_str(), nullptr);
    std::string result = resolved ? resolved : "";
    std::free(resolved);
    return result;
}

std::string lowerCase(std::string text)
{
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char above 0x7F may have.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool endsWith(const std::string& text, const std::string& end)
{
    // The length is tested first: for a shorter text the subtraction would wrap round and compare
    // would throw.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class FileServicesTest : public ::testing::Test {
protected:
    // The order of these two members matters. The folder must exist before it can become the
    // working directory, and members are destroyed in reverse, so the working directory is let go
    // first.
    ScratchDir folder;
    WorkingDirectory here{folder.path()};
};

TEST_F(FileServicesTest, HandlesMoveBytesUnchanged)
{
    // Each byte value occurs once, so any translation of line ends or stop at an end-of-file
    // character would show.
    Bytes every(256);
    for (std::size_t i = 0; i < every.size(); ++i)
        every[i] = static_cast<std::uint8_t>(i);  // \r, \n, ^Z and zero among them

    FileHandle file = files().createFile("BYTES").handle;
    ASSERT_GE(file, 0);
    EXPECT_EQ(files().write(file, every.data(), every.size()), 256);
    EXPECT_EQ(files().seek(file, 0, SeekOrigin::start), 0);
    // The buffer is larger than the file, so the read must report the 256 bytes it found and not
    // the 300 asked for. The 44 spare bytes are dropped before comparing.
    Bytes back(300);
    EXPECT_EQ(files().read(file, back.data(), back.size()), 256) << "a short read at the end";
    back.resize(256);
    EXPECT_EQ(back, every);
    // At the end of the file a read gives 0; -1 is kept for errors.
    EXPECT_EQ(files().read(file, back.data(), back.size()), 0);
    EXPECT_EQ(files().close(file), 0);
    EXPECT_EQ(readFile("BYTES"), every);
}

TEST_F(FileServicesTest, SeekFromEachOriginAndTruncate)
{
    writeFile("TEN", randomBytes(10, 1));
    FileHandle file = files().openReadWrite("TEN").handle;
    ASSERT_GE(file, 0);
    // The position moves 10, 3, 7, 5 and then 1005. Each call returns the new position counted
    // from the start, whichever origin it used.
    EXPECT_EQ(files().seek(file, 0, SeekOrigin::end), 10);
    EXPECT_EQ(files().seek(file, 3, SeekOrigin::start), 3);
    EXPECT_EQ(files().seek(file, 4, SeekOrigin::current), 7);
    EXPECT_EQ(files().seek(file, -2, SeekOrigin::current), 5);
    EXPECT_EQ(files().seek(file, 1000, SeekOrigin::current), 1005) << "past the end is allowed";
    EXPECT_EQ(files().seek(file, -1, SeekOrigin::start), -1) << "before the start is not";
    // The position is still 1005 here, as the failed seek did not move it. The cut goes by the
    // length given, not by the position.
    EXPECT_EQ(files().truncate(file, 4), 0);
    EXPECT_EQ(files().seek(file, 0, SeekOrigin::end), 4);
    EXPECT_EQ(files().close(file), 0);
    EXPECT_EQ(fileSize("TEN"), 4);
}

TEST_F(FileServicesTest, OpeningFollowsTheMeaningOfEachMode)
{
    writeFile("OLD", randomBytes(10, 2));
    // Counted before the opens that must fail, so that a descriptor left behind by any of them
    // shows in the second count.
    const long descriptors = openDescriptorCount();
    EXPECT_TRUE(files().openReadWrite("MISSING").nothingNamed());
    EXPECT_TRUE(files().openReadOnly("MISSING").nothingNamed());
    EXPECT_FALSE(fileExists("MISSING")) << "opening never creates";
    EXPECT_FALSE(files().createFile("nowhere/NEW").isOpen());
    EXPECT_EQ(openDescriptorCount(), descriptors);

    const FileHandle reading = files().openReadOnly("OLD").handle;
    ASSERT_GE(reading, 0);
    EXPECT_EQ(files().write(reading, "x", 1), -1);
    EXPECT_EQ(files().close(reading), 0);
    // Nothing may be opened between the two closes: a new file could take the same number, and the
    // second close would then succeed on it.
    EXPECT_EQ(files().close(reading), -1) << "a closed handle is gone";

    const FileHandle created = files().createFile("OLD").handle;
    ASSERT_GE(created, 0);
    EXPECT_EQ(fileSize("OLD"), 0) << "an existing file is cut to zero";
    EXPECT_EQ(files().close(created), 0);

    EXPECT_EQ(files().remove("OLD"), 0);
    EXPECT_FALSE(fileExists("OLD"));
    EXPECT_EQ(files().remove("OLD"), -1);
}

TEST_F(FileServicesTest, RenameReplacesTheTargetAndRenameIfFreeDoesNot)
{
    // This hides the fixture's member of the same name. It is a handle on the working directory,
    // which the At calls need.
    const platform::FileHolder here(files().openFolder("."));
    writeFile("FROM", textBytes("new"));
    writeFile("TO", textBytes("older and longer"));
    // A refusal must leave both files as they were; FROM is still needed for the rename that
    // follows.
    EXPECT_EQ(files().renameIfFreeAt(here.get(), "FROM", "TO"), platform::RenameOutcome::nameTaken);
    EXPECT_EQ(readFile("TO"), textBytes("older and longer"));
    EXPECT_EQ(files().renameAt(here.get(), "FROM", "TO"), 0);
    EXPECT_EQ(readFile("TO"), textBytes("new"));
    EXPECT_FALSE(fileExists("FROM"));
    // FROM is gone by now, and a rename with no source must not cost the target its contents.
    EXPECT_EQ(files().renameAt(here.get(), "FROM", "TO"), -1);
    EXPECT_EQ(readFile("TO"), textBytes("new"));
    EXPECT_EQ(files().renameIfFreeAt(here.get(), "TO", "FREE"), platform::RenameOutcome::renamed);
    EXPECT_EQ(readFile("FREE"), textBytes("new"));
}

TEST_F(FileServicesTest, TemporaryIsAHiddenFreshPrivateFileOfNoPhotoOrAlbumName)
{
    fs::create_directory("sub");
    const std::string inside = realPath("sub");
    // Three spellings of the same folder, with and without a closing slash and relative, then the
    // empty string, which means the working directory.
    for (const std::string& directory : {inside, inside + "/", std::string("sub"), std::string("")}) {
        SCOPED_TRACE("directory '" + directory + "'");
        const platform::FileHolder where(files().openFolder(directory));
        ASSERT_TRUE(where.isOpen());
        std::string name;
        const FileHandle file = files().createTemporaryAt(where.get(), name);
        ASSERT_GE(file, 0);
        // An empty directory must become "." here, or the path would start at the root.
        const std::string path = (directory.empty() ? "." : directory) + "/" + name;
        EXPECT_EQ(name.find('/'), std::string::npos);
        EXPECT_EQ(name.front(), '.');
        // Lower case first, so that ".ALB" and ".GIF" are ruled out as well.
        EXPECT_FALSE(endsWith(lowerCase(name), ".alb"));
        EXPECT_FALSE(endsWith(lowerCase(name), ".gif"));
        // symlink_status looks at the name itself, so a link to a regular file would not pass.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
        EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write)
            << "for its owner alone";
        EXPECT_EQ(fileSize(path), 0);
        EXPECT_EQ(files().write(file, "abc", 3), 3) << "open for writing";
        EXPECT_EQ(files().seek(file, 0, SeekOrigin::start), 0);
        char back[3] = {};
        EXPECT_EQ(files().read(file, back, 3), 3) << "and for reading";
        EXPECT_EQ(files().close(file), 0);
        EXPECT_EQ(files().removeAt(where.get(), name), 0);
    }
    EXPECT_EQ(files().openFolder(folder.file("missing")), -1);

    const platform::FileHolder here(files().openFolder(folder.path()));
    std::string first, second;
    // Both files exist at the same time, so the second name has to avoid the first.
    const FileHandle one = files().createTemporaryAt(here.get(), first);
    const FileHandle two = files().createTemporaryAt(here.get(), second);
    EXPECT_NE(first, second);
    files().close(one);
    files().close(two);
}

// A temporary name never opens a file or link that is already there. The
// child's next name is the parent's too (the name source is copied by fork),
// so the parent can put something in the way of its own next name.
struct ObstacleCase {
    std::string what;
    bool link;           // a symbolic link, otherwise a plain file
    bool targetExists;   // where the link points
};

// GoogleTest finds this by argument lookup and prints the words in place of the parameter's raw
// bytes.
void PrintTo(const ObstacleCase& c, std::ostream* out) { *out << c.what; }

class TemporaryObstacle : public FileServicesTest, public ::testing::WithParamInterface<ObstacleCase> {
protected:
    // The name the next createTemporary here will try first.
    std::string nextTemporaryName(const std::string& directory)
    {
        // A new, empty folder makes sure that the child's first choice is free and that its file
        // is the only entry afterwards.
        fs::create_directory(directory);
        // The name is drawn in the child, so the parent's own name source does not advance. The
        // child leaves its file behind for the parent to find, and its open handles end with it.
        const ChildOutcome outcome = runInChild([&] {
            std::string name;
            return files().createTemporaryAt(files().openFolder(directory), name) >= 0 ? 0 : 1;
        });
        EXPECT_EQ(outcome.status, 0);
        const std::vector<std::string> made = namesOf(directory);
        // The prediction holds only if there is exactly one entry; otherwise the empty string
        // tells the caller that it failed.
        return made.size() == 1 ? made.front() : "";
    }

    static std::vector<std::string> namesOf(const std::string& directory)
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(directory))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

TEST_P(TemporaryObstacle, NeverOpensWhatIsAlreadyThere)
{
    const ObstacleCase& c = GetParam();
    const platform::FileHolder here(files().openFolder(folder.path()));
    std::string name;
    files().close(files().createTemporaryAt(here.get(), name));  // the name source now exists in this process
    files().removeAt(here.get(), name);

    // Without an obstacle the parent takes the child's name: names are predictable here.
    const std::string predicted = nextTemporaryName(folder.file("probe"));
    ASSERT_FALSE(predicted.empty());
    // Drawing a name here both tests the prediction and uses that name up, so the parent moves on
    // to the next one.
    const FileHandle probe = files().createTemporaryAt(here.get(), name);
    files().close(probe);
    files().removeAt(here.get(), name);
    if (name != predicted)
        GTEST_SKIP() << "temporary names cannot be foreseen across fork; nothing to put in the way";

    // A second child foresees the name after that. It works in another folder, so the name stays
    // free in the test's own folder, where the obstacle is then put.
    const std::string next = nextTemporaryName(folder.file("probe2"));
    const std::string obstacle = folder.file(next);
    // The victim is what the first link points to. Its bytes would change if the link were
    // followed and written through.
    writeFile(folder.file("victim"), textBytes("victim"));
    if (c.link)
        fs::create_symlink(c.targetExists ? "victim" : "absent", obstacle);
    else
        writeFile(obstacle, textBytes("already here"));

    const FileHandle file = files().createTemporaryAt(here.get(), name);
    // A taken name must not make the call fail: it has to go on to another name and succeed.
    ASSERT_GE(file, 0);
    EXPECT_NE(name, next);
    EXPECT_EQ(files().write(file, "mine", 4), 4);
    files().close(file);
    files().removeAt(here.get(), name);
    EXPECT_EQ(readFile(folder.file("victim")), textBytes("victim"));
    // Creating through the dangling link would have made this file.
    EXPECT_FALSE(fileExists(folder.file("absent")));
    EXPECT_EQ(fs::is_symlink(obstacle), c.link);
    if (!c.link) {
        EXPECT_EQ(readFile(obstacle), textBytes("already here"));
    }
}

INSTANTIATE_TEST_SUITE_P(Obstacles, TemporaryObstacle,
                         ::testing::Values(ObstacleCase{"plain file", false, false},
                                           ObstacleCase{"link to an existing file", true, true},
                                           ObstacleCase{"dangling link", true, false}));

TEST_F(FileServicesTest, StampsGoThroughARealFile)
{
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    writeFile("STAMPED", randomBytes(10, 3));
    // From the lowest date to the highest: 0x0021 is 1 << 5 | 1, month 1 and day 1 of year 0, and
    // 0xFF9F is 127 << 9 | 12 << 5 | 31. Seconds are stored halved, so only even ones survive.
    for (const DosStamp stamp : {DosStamp{0x0021, 0x0000}, DosStamp{0x5A2C, 0x6B52}, DosStamp{0xFF9F, 0xBF7D}}) {
        SCOPED_TRACE(std::to_string(stamp.date) + " " + std::to_string(stamp.time));
        FileHandle file = files().openReadWrite("STAMPED").handle;
        ASSERT_GE(file, 0);
        EXPECT_EQ(files().setStamp(file, stamp), 0);
        EXPECT_EQ(files().close(file), 0);
        // Read after the close, so a close that touched the time again would be noticed.
        EXPECT_EQ(modificationTime("STAMPED"), *platform::timeFromStamp(stamp));
        file = files().openReadOnly("STAMPED").handle;
        EXPECT_EQ(files().getStamp(file), stamp);
        files().close(file);
    }
    // A known time is set first, so that a refused stamp can be seen to have left the file alone.
    setModificationTime("STAMPED", 1700000000);
    FileHandle file = files().openReadWrite("STAMPED").handle;
    EXPECT_EQ(files().setStamp(file, DosStamp{0x0000, 0x0000}), -1) << "month 0 is no date";
    files().close(file);
    EXPECT_EQ(modificationTime("STAMPED"), 1700000000);
}

TEST_F(FileServicesTest, IdentityTellsTheSameFileUnderAnyName)
{
    // Both files are empty, so only their identity can tell them apart.
    writeFile("FILE", {});
    writeFile("OTHER", {});
    fs::create_hard_link("FILE", "HARD");
    fs::create_symlink("FILE", "LINK");
    const platform::FileHolder here(files().openFolder("."));
    const platform::FileHolder file(files().openReadOnly("FILE"));
    const std::optional<platform::FileStatus> status = files().statusOf(file.get());
    ASSERT_TRUE(status);
    // With follow, a link gives the identity of its target; without, its own. A name that leads
    // nowhere gives nothing.
    const auto identityAt = [&](const char* name, bool follow) -> std::optional<platform::FileIdentity> {
        const std::optional<platform::FileStatus> found = files().statusAt(here.get(), name, follow);
        return found ? std::optional(found->identity) : std::nullopt;
    };
    // A hard link is a second name for the same file, so it matches without any following.
    EXPECT_EQ(identityAt("HARD", false), status->identity);
    EXPECT_EQ(identityAt("LINK", true), status->identity);
    EXPECT_NE(identityAt("LINK", false), status->identity);
    EXPECT_NE(identityAt("OTHER", true), status->identity);
    EXPECT_FALSE(identityAt("MISSING", true));
}

// What a name stands for, and that opening one of them for reading never waits.
TEST_F(FileServicesTest, KindsOfObjectAreToldAndOpeningNeverWaits)
{
    writeFile("FILE", textBytes("x"));
    fs::create_directory("DIR");
    ASSERT_EQ(::mkfifo("PIPE", 0600), 0);
    fs::create_symlink("FILE", "LINK");
    fs::create_symlink("ABSENT", "DANGLING");
    const platform::FileHolder here(files().openFolder("."));
    struct KindCase {
        const char* name;
        // What the name itself is, then what it leads to. The second is empty where a link has no
        // target, as for DANGLING.
        platform::FileKind unfollowed;
        std::optional<platform::FileKind> followed;
    };
    const KindCase cases[] = {
        {"FILE", platform::FileKind::regular, platform::FileKind::regular},
        {"DIR", platform::FileKind::folder, platform::FileKind::folder},
        {"PIPE", platform::FileKind::pipe, platform::FileKind::pipe},
        {"LINK", platform::FileKind::symbolicLink, platform::FileKind::regular},
        {"DANGLING", platform::FileKind::symbolicLink, std::nullopt},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<platform::FileStatus> unfollowed = files().statusAt(here.get(), c.name, false);
        ASSERT_TRUE(unfollowed);
        EXPECT_EQ(unfollowed->kind, c.unfollowed);
        const std::optional<platform::FileStatus> followed = files().statusAt(here.get(), c.name, true);
        EXPECT_EQ(followed ? std::optional(followed->kind) : std::nullopt, c.followed);
    }
    // A pipe with no writer would block an ordinary open for good.
    const platform::FileHolder pipe(files().openReadOnly("PIPE"));
    ASSERT_TRUE(pipe.isOpen());
    EXPECT_EQ(files().statusOf(pipe.get())->kind, platform::FileKind::pipe);
    EXPECT_TRUE(files().openReadOnly("ABSENT").nothingNamed());
}

// Link by link from the folder that holds each one, to the folder and name
// of what the chain ends at; nothing for a chain that ends nowhere.
TEST_F(FileServicesTest, FollowingLinksEndsAtAFolderAndAName)
{
    writeFile("FILE", textBytes("x"));
    fs::create_directory("sub");
    writeFile("sub/OTHER", textBytes("y"));
    fs::create_symlink("FILE", "LINK");
    // A link's target is read from the folder holding the link, so "../FILE" is the FILE beside
    // sub. CHAIN passes through sub/HOP and must end at "." with the name FILE.
    fs::create_symlink("../FILE", "sub/HOP");
    fs::create_symlink("sub/HOP", "CHAIN");
    fs::create_symlink(realPath("sub") + "/OTHER", "ABSOLUTE");
    fs::create_symlink("ABSENT", "DANGLING");
    fs::create_symlink("LOOP", "LOOP");
    // The target "..", unlike the others, names no entry within a folder, so it counts as ending
    // nowhere.
    fs::create_symlink("..", "UP");
    const platform::FileHolder here(files().openFolder("."));
    const struct {
        const char* name;
        const char* folder;  // nullptr: it ends nowhere
        const char* endName;
    } cases[] = {
        {"FILE", ".", "FILE"},        {"LINK", ".", "FILE"},        {"CHAIN", ".", "FILE"},
        {"ABSOLUTE", "sub", "OTHER"}, {"DANGLING", nullptr, ""},    {"LOOP", nullptr, ""},
        {"UP", nullptr, ""},          {"ABSENT", nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<platform::LinkEnd> end = files().followLinksAt(here.get(), c.name);
        ASSERT_EQ(end.has_value(), c.folder != nullptr);
        if (!end)
            continue;
        // The folder handle in the result belongs to the caller, and the holder closes it at the
        // end of each round.
        const platform::FileHolder endFolder(end->folder);
        EXPECT_EQ(end->name, c.endName);
        const platform::FileHolder expected(files().openFolder(c.folder));
        // Two handles on one folder have different numbers, so the folders are compared by
        // identity.
        EXPECT_EQ(files().statusOf(endFolder.get())->identity, files().statusOf(expected.get())->identity);
    }
    EXPECT_TRUE(files().statusOf(here.get())) << "the folder given stays open";
    // A name in a folder opens for reading there; a link there is not followed.
    EXPECT_TRUE(platform::FileHolder(files().openReadOnlyAt(here.get(), "FILE")).isOpen());
    // ELOOP is the error POSIX gives when an open that must not follow links meets one.
    EXPECT_EQ(files().openReadOnlyAt(here.get(), "LINK").error, ELOOP);
    EXPECT_TRUE(files().openReadOnlyAt(here.get(), "ABSENT").nothingNamed());
}

// Every entry but "." and "..", hidden ones too, with what it leads to; the
// entry of one name is looked up as the listing gives it.
TEST_F(FileServicesTest, AFolderListsEachEntryWithItsKindAndSize)
{
    using platform::FileKind;
    writeFile("FILE", textBytes("12345"));
    writeFile(".HIDDEN", textBytes("h"));
    fs::create_directory("DIR");
    ASSERT_EQ(::mkfifo("PIPE", 0600), 0);
    fs::create_symlink("FILE", "LINK");
    fs::create_symlink("ABSENT", "DANGLING");
    // In byte order, to match the sorted listing. LINK has the kind and size of its target, five
    // bytes, while DANGLING has no target and stays a link of size 0.
    const std::vector<platform::FolderEntry> expected = {
        {".HIDDEN", FileKind::regular, 1}, {"DANGLING", FileKind::symbolicLink, 0}, {"DIR", FileKind::folder, 0},
        {"FILE", FileKind::regular, 5},    {"LINK", FileKind::regular, 5},          {"PIPE", FileKind::pipe, 0},
    };
    for (const std::string& path : {std::string(), std::string("."), folder.path()}) {
        SCOPED_TRACE("folder \"" + path + "\"");
        std::optional<std::vector<platform::FolderEntry>> listed = files().listFolder(path);
        ASSERT_TRUE(listed);
        // A folder is read in no promised order, so the entries are sorted before comparing.
        std::sort(listed->begin(), listed->end(), [](const auto& a, const auto& b) { return a.name < b.name; });
        // A listing need not read sizes; where it does, they are right.
        for (platform::FolderEntry& entry : *listed) {
            // Sizes left unread are filled in through folderEntry, which allows the whole lists to
            // be compared.
            if (entry.size == platform::sizeNotRead)
                entry.size = files().folderEntry(path, entry.name)->size;
        }
        EXPECT_EQ(*listed, expected);
        for (const platform::FolderEntry& entry : expected)
            EXPECT_EQ(files().folderEntry(path, entry.name), entry) << entry.name;
        EXPECT_FALSE(files().folderEntry(path, "ABSENT"));
    }
    EXPECT_FALSE(files().listFolder("ABSENT"));
    EXPECT_FALSE(files().listFolder("FILE"));
}

TEST_F(FileServicesTest, AFolderIsMadeOnlyUnderAFreeNameWithTheUmaskApplied)
{
    writeFile("FILE", textBytes("f"));
    fs::create_symlink("NOWHERE", "LINK");
    const platform::FileHolder here(files().openFolder("."));
    // The umask belongs to the whole process, so it is changed for this one call only and the old
    // value, which umask returns, is put back at once.
    const mode_t mask = ::umask(027);
    EXPECT_EQ(files().makeFolderAt(here.get(), "NEW"), 0);
    ::umask(mask);
    const std::optional<platform::FileStatus> made = files().statusAt(here.get(), "NEW", false);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->kind, platform::FileKind::folder);
    // A folder starts from 0777, and the mask 027 takes away write for the group and everything
    // for others: 0750.
    EXPECT_EQ(made->permissions, 0750u);
    // A folder, a file and a dangling link each occupy their name, even though the link leads to
    // nothing.
    for (const std::string taken : {"NEW", "FILE", "LINK"})
        EXPECT_EQ(files().makeFolderAt(here.get(), taken), -1) << taken;
    EXPECT_EQ(readFile("FILE"), textBytes("f"));
    EXPECT_FALSE(fs::exists("NOWHERE")) << "a link's target is never made";
}

TEST_F(FileServicesTest, PermissionsAndFlushesGoThroughAHandle)
{
    writeFile("FILE", textBytes("x"));
    const platform::FileHolder file(files().openReadWrite("FILE"));
    EXPECT_EQ(files().setPermissions(file.get(), 0640), 0);
    // The exact mode is expected whatever the umask is, as that applies to creating files and not
    // to changing them.
    EXPECT_EQ(files().statusOf(file.get())->permissions, 0640u);
    EXPECT_EQ(files().flushData(file.get()), 0);
    const platform::FileHolder here(files().openFolder("."));
    EXPECT_EQ(files().flushFolder(here.get()), 0);
    const platform::FileStatus status = *files().statusOf(file.get());
    // Giving a file to another owner usually needs privileges, so the present owner and group are
    // used, which works for an ordinary user.
    EXPECT_EQ(files().setOwner(file.get(), status.owner, status.group), 0) << "giving a file to its own owner";
    // The mask can be read this way only by setting another, so it is put back before
    // newFilePermissions is asked. A mask of 022, for example, gives 0644.
    const mode_t mask = ::umask(027);
    ::umask(mask);
    EXPECT_EQ(platform::newFilePermissions(), 0666u & ~mask);
}

}  // namespace
}  // namespace kestrova::testing
