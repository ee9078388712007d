// What happens to a file that has the name a new album or an extracted
// photo takes: it keeps its owner, group and mode across the replacement,
// the folder is flushed after, and something other than a regular file that
// takes the name at the last moment is never replaced.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "album/album_draft.h"
#include "album/album_reader.h"
#include "platform/path_parts.h"
#include "support/album_bytes.h"
#include "support/forwarding_file_services.h"
#include "support/memory_file_services.h"
#include "support/scratch_dir.h"

namespace kestrova::testing {
namespace {

using namespace kestrova::album;

const std::vector<CraftedPhoto>& photos()
{
    static const std::vector<CraftedPhoto> made = {{"A.GIF", randomBytes(2000, 71)}};
    return made;
}

StoreFault extractInto(const std::string& albumPath, const std::string& folderPath)
{
    OpenedAlbum opened = openAlbum(albumPath, AlbumAccess::readOnly);
    EXPECT_TRUE(opened.album.isOpen());
    const DirectoryRead read = readAlbumDirectory(opened.album.get());
    EXPECT_TRUE(read.directory);
    const platform::FileHolder folder(platform::fileServices().openFolder(folderPath));
    return extractPhoto(opened.album.get(), read.directory->entry(0), folder.get());
}

// Root may give files away: the photo that replaces another's file is theirs
// still, in their group and with their mode.
TEST(NameReplacement, AnExtractedPhotoKeepsTheOwnerGroupAndModeOfTheFileItReplaces)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another owner";
    ScratchDir folder;
    writeFile(folder.file("R.ALB"), craftAlbum(photos()));
    const std::string older = folder.file("A.GIF");
    writeFile(older, textBytes("someone else's"));
    ASSERT_EQ(::chown(older.c_str(), 4321, 8765), 0);
    ASSERT_EQ(::chmod(older.c_str(), 0640), 0);

    EXPECT_EQ(extractInto(folder.file("R.ALB"), folder.path()), StoreFault::none);
    struct stat info {};
    ASSERT_EQ(::stat(older.c_str(), &info), 0);
    EXPECT_EQ(readFile(older), photos()[0].data);
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 8765u);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// Over the real disk, as an ordinary user has it: no file can be given to
// another owner, the file of the name may be reported as someone else's,
// and modes may be refused too (a file system that takes none).
class OrdinaryUser final : public ForwardingFileServices {
public:
    std::string othersFile;  // reported as another user's
    bool modesRefused = false;

    std::optional<platform::FileStatus> statusAt(FolderHandle folder, const std::string& name, bool followLinks) override
    {
        std::optional<platform::FileStatus> status = ForwardingFileServices::statusAt(folder, name, followLinks);
        if (status && name == othersFile)
            status->owner += 1000;
        return status;
    }
    int setOwner(FileHandle, std::uint32_t, std::uint32_t) override
    {
        errno = EPERM;
        return -1;
    }
    int setPermissions(FileHandle handle, std::uint32_t permissions) override
    {
        if (modesRefused) {
            errno = EPERM;
            return -1;
        }
        return ForwardingFileServices::setPermissions(handle, permissions);
    }
};

struct KeptCase {
    std::string label;
    bool othersFile;
    bool modesRefused;
    StoreFault::Kind expected;
};

const KeptCase keptCases[] = {
    // Nothing to give away: the user's own file keeps its mode.
    {"TheUsersOwnFileKeepsItsMode", false, false, StoreFault::none},
    // Replaced, it would be the user's: its owner would lose it.
    {"AnotherUsersFileIsLeftAsItWas", true, false, StoreFault::attributesNotKept},
    // Replaced, it would have the mode of a new file, which may show it to all.
    {"AFileWhoseModeCannotBeGivenIsLeftAsItWas", false, true, StoreFault::attributesNotKept},
};

void PrintTo(const KeptCase& c, std::ostream* out) { *out << c.label; }

class ReplacedFileAttributes : public ::testing::TestWithParam<KeptCase> {};

// A photo over an older file and an album over an older album alike: the
// file that had the name is replaced with its mode, owner and group, or
// not at all, with nothing left behind.
TEST_P(ReplacedFileAttributes, AreKeptOrTheFileIsNotReplaced)
{
    const KeptCase& c = GetParam();
    struct Replacement {
        std::string name;
        std::function<StoreFault(const ScratchDir&)> replace;
    };
    const Replacement replacements[] = {
        {"A.GIF", [](const ScratchDir& folder) { return extractInto(folder.file("R.ALB"), folder.path()); }},
        {"OLD.ALB",
         [](const ScratchDir& folder) {
             DraftStart start = startAlbumDraft(folder.file("OLD.ALB"));
             return start.draft ? finishAlbumDraft(*start.draft) : start.fault;
         }},
    };
    for (const Replacement& replacement : replacements) {
        SCOPED_TRACE(replacement.name);
        ScratchDir folder;
        writeFile(folder.file("R.ALB"), craftAlbum(photos()));
        const std::string older = folder.file(replacement.name);
        const Bytes before = craftAlbum({{"OLD.GIF", randomBytes(30, 73)}});
        writeFile(older, before);
        ASSERT_EQ(::chmod(older.c_str(), 0640), 0);
        const std::vector<std::string> namesBefore = folder.names();

        OrdinaryUser user;
        user.othersFile = c.othersFile ? replacement.name : "";
        user.modesRefused = c.modesRefused;
        StoreFault fault;
        {
            const platform::ScopedFileServices scoped(user);
            fault = replacement.replace(folder);
        }
        EXPECT_EQ(fault, c.expected);
        struct stat info {};
        ASSERT_EQ(::stat(older.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0640u);
        EXPECT_EQ(readFile(older) == before, c.expected != StoreFault::none);
        EXPECT_EQ(folder.names(), namesBefore) << "nothing left behind";
    }
}

INSTANTIATE_TEST_SUITE_P(OrdinaryUsers, ReplacedFileAttributes, ::testing::ValuesIn(keptCases),
                         [](const auto& info) { return info.param.label; });

// Notes the calls that change names in a folder and the folder flushes, in order.
class NameChangeLog final : public ForwardingFileServices {
public:
    explicit NameChangeLog(platform::FileServices& below) : ForwardingFileServices(below) {}
    std::vector<std::string> calls;

    int renameAt(FolderHandle folder, const std::string& from, const std::string& to) override
    {
        calls.push_back("rename to " + to);
        return ForwardingFileServices::renameAt(folder, from, to);
    }
    int exchangeAt(FolderHandle folder, const std::string& from, const std::string& to) override
    {
        calls.push_back("exchange with " + to);
        return ForwardingFileServices::exchangeAt(folder, from, to);
    }
    int flushFolder(FolderHandle folder) override
    {
        calls.push_back("flush folder");
        return ForwardingFileServices::flushFolder(folder);
    }
};

// The replacement reaches the disk with the folder's flush, not at some
// later moment the file system chooses.
TEST(NameReplacement, TheFolderIsFlushedAfterAnExtractionReplacesAFile)
{
    MemoryFileServices disk;
    disk.makeFolder("/photos");
    disk.makeFile("/photos/R.ALB", craftAlbum(photos()));
    disk.makeFile("/photos/A.GIF", textBytes("older"));
    NameChangeLog log(disk);
    const platform::ScopedFileServices scoped(log);

    EXPECT_EQ(extractInto("/photos/R.ALB", "/photos"), StoreFault::none);
    EXPECT_EQ(disk.bytesOf("/photos/A.GIF"), photos()[0].data);
    // Name changes, then the flush.
    ASSERT_GE(log.calls.size(), 2u);
    EXPECT_EQ(log.calls.back(), "flush folder");
}

// Puts a link in the place of `name` just before the first call that would
// give that name to another file: after every check the store makes, and
// before its rename.
class LinkInTheWay final : public ForwardingFileServices {
public:
    LinkInTheWay(MemoryFileServices& disk, std::string path, std::string name)
        : ForwardingFileServices(disk), disk_(disk), path_(std::move(path)), name_(std::move(name))
    {
    }

    int renameAt(FolderHandle folder, const std::string& from, const std::string& to) override
    {
        getInTheWay(to);
        return ForwardingFileServices::renameAt(folder, from, to);
    }
    platform::RenameOutcome renameIfFreeAt(FolderHandle folder, const std::string& from, const std::string& to) override
    {
        getInTheWay(to);
        return ForwardingFileServices::renameIfFreeAt(folder, from, to);
    }
    int exchangeAt(FolderHandle folder, const std::string& from, const std::string& to) override
    {
        getInTheWay(to);
        return ForwardingFileServices::exchangeAt(folder, from, to);
    }

private:
    void getInTheWay(const std::string& to)
    {
        if (to != name_ || done_)
            return;
        done_ = true;
        const platform::FolderHandle parent = disk_.openFolder(platform::splitPath(path_).folder);
        disk_.removeAt(parent, name_);
        disk_.close(parent);
        disk_.makeLink(path_, "/elsewhere/TARGET");
    }

    MemoryFileServices& disk_;
    std::string path_;
    std::string name_;
    bool done_ = false;
};

struct LinkRace {
    const char* what;
    std::string path;  // what the store replaces, where the link comes
    std::function<StoreFault()> replace;
    StoreFault::Kind expected;
};

void PrintTo(const LinkRace& race, std::ostream* out) { *out << race.what; }

class LinkTakesTheName : public ::testing::TestWithParam<LinkRace> {};

// An album and an older photo in /photos, and a file elsewhere that a link
// racing into /photos will lead to.
void makeRaceGround(MemoryFileServices& disk)
{
    disk.makeFolder("/photos");
    disk.makeFolder("/elsewhere");
    disk.makeFile("/elsewhere/TARGET", textBytes("not ours"));
    disk.makeFile("/photos/R.ALB", craftAlbum(photos()));
    disk.makeFile("/photos/A.GIF", textBytes("older"));
}

// The link is left as it was, and so is the file it leads to; the new file
// is not put anywhere, and nothing of it is left.
TEST_P(LinkTakesTheName, BetweenTheCheckAndTheRenameIsNeverReplaced)
{
    const LinkRace& race = GetParam();
    MemoryFileServices disk;
    makeRaceGround(disk);
    disk.makeFile("/photos/NEW.GIF", randomBytes(500, 72));
    const std::vector<std::string> namesBefore = disk.namesIn("/photos");
    const std::string name = platform::splitPath(race.path).name;
    LinkInTheWay racing(disk, race.path, name);
    {
        const platform::ScopedFileServices scoped(racing);
        EXPECT_EQ(race.replace(), race.expected) << race.what;
    }
    EXPECT_EQ(disk.statusOfPath(race.path)->kind, platform::FileKind::symbolicLink) << race.what;
    EXPECT_EQ(disk.bytesOf("/elsewhere/TARGET"), textBytes("not ours")) << race.what;
    EXPECT_EQ(disk.namesIn("/photos"), namesBefore) << race.what;
    EXPECT_EQ(disk.openHandles(), 0u) << race.what;
}

INSTANTIATE_TEST_SUITE_P(
    Replacements, LinkTakesTheName,
    ::testing::Values(LinkRace{"an album built over an older one", "/photos/R.ALB",
                               [] {
                                   DraftStart start = startAlbumDraft("/photos/R.ALB");
                                   EXPECT_TRUE(start.draft);
                                   return start.draft ? finishAlbumDraft(*start.draft) : start.fault;
                               },
                               StoreFault::notRegularFile},
                      LinkRace{"a photo extracted over an older file", "/photos/A.GIF",
                               [] { return extractInto("/photos/R.ALB", "/photos"); }, StoreFault::nameHeld}));

// The link is swapped out and found to be one, but it cannot be swapped
// back: it stays under the hidden name, never removed as a temporary.
class SwapBackRefused final : public ForwardingFileServices {
public:
    explicit SwapBackRefused(FileServices& below) : ForwardingFileServices(below) {}
    int exchangeAt(FolderHandle folder, const std::string& from, const std::string& to) override
    {
        if (++exchanges_ == 2) {
            errno = EIO;
            return -1;
        }
        return ForwardingFileServices::exchangeAt(folder, from, to);
    }

private:
    int exchanges_ = 0;
};

TEST(NameReplacement, ALinkThatCannotBeSwappedBackIsLeftUnderTheHiddenName)
{
    MemoryFileServices disk;
    makeRaceGround(disk);
    LinkInTheWay racing(disk, "/photos/A.GIF", "A.GIF");
    SwapBackRefused refusing(racing);
    {
        const platform::ScopedFileServices scoped(refusing);
        EXPECT_EQ(extractInto("/photos/R.ALB", "/photos"), StoreFault::nameHeld);
    }
    std::size_t links = 0;
    for (const std::string& name : disk.namesIn("/photos"))
        links += disk.statusOfPath("/photos/" + name)->kind == platform::FileKind::symbolicLink;
    EXPECT_EQ(links, 1u);
    EXPECT_EQ(disk.bytesOf("/elsewhere/TARGET"), textBytes("not ours"));
    EXPECT_EQ(disk.openHandles(), 0u);
}

}  // namespace
}  // namespace kestrova::testing
