// What happens to a file that has the name a new album or an extracted
// photo takes: it keeps its owner, group and mode across the replacement,
// the folder is flushed after, and something other than a regular file that
// takes the name at the last moment is never replaced.
#include <gtest/gtest.h>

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

// The link is left as it was, and so is the file it leads to; the new file
// is not put anywhere, and nothing of it is left.
TEST_P(LinkTakesTheName, BetweenTheCheckAndTheRenameIsNeverReplaced)
{
    const LinkRace& race = GetParam();
    MemoryFileServices disk;
    disk.makeFolder("/photos");
    disk.makeFolder("/elsewhere");
    disk.makeFile("/elsewhere/TARGET", textBytes("not ours"));
    disk.makeFile("/photos/R.ALB", craftAlbum(photos()));
    disk.makeFile("/photos/A.GIF", textBytes("older"));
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

}  // namespace
}  // namespace kestrova::testing
