// What the name a new album is to take may stand for besides a file: a link
// is followed only where following it cannot turn the build against some
// other file, and a name that cannot be looked at is no free name.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

#include "album/album_draft.h"
#include "album/album_writer.h"
#include "album_expectations.h"
#include "support/album_bytes.h"
#include "support/forwarding_file_services.h"
#include "support/scratch_dir.h"

namespace kestrova::testing {
namespace {

using namespace kestrova::album;
namespace fs = std::filesystem;

// Over the real disk; reports links and folders as owned by whom it is told,
// as another user's link in a shared folder would be.
class LentOwners final : public ForwardingFileServices {
public:
    std::optional<std::uint32_t> linkOwner;
    std::optional<std::uint32_t> folderOwner;

    std::optional<platform::FileStatus> statusAt(FolderHandle folder, const std::string& name, bool followLinks) override
    {
        std::optional<platform::FileStatus> status = ForwardingFileServices::statusAt(folder, name, followLinks);
        if (status && linkOwner && status->kind == platform::FileKind::symbolicLink)
            status->owner = *linkOwner;
        return status;
    }
    std::optional<platform::FileStatus> statusOf(FileHandle handle) override
    {
        std::optional<platform::FileStatus> status = ForwardingFileServices::statusOf(handle);
        if (status && folderOwner && status->kind == platform::FileKind::folder)
            status->owner = *folderOwner;
        return status;
    }
};

const std::uint32_t user = ::geteuid();
const std::uint32_t someoneElse = user + 1000;
const std::uint32_t folderOwner = user + 2000;

struct LinkCase {
    std::string label;
    bool leadsToAnAlbum;
    fs::perms sharedFolder;  // the folder that holds the link
    std::uint32_t linkOwner;
    StoreFault::Kind expected;  // none: the link is followed
};

const fs::perms openToAll = fs::perms::all;
const fs::perms stickyOpenToAll = fs::perms::all | fs::perms::sticky_bit;

const LinkCase linkCases[] = {
    {"ToAFileThatIsNoAlbum", false, fs::perms::owner_all, user, StoreFault::linkNotToAlbum},
    {"ToAnAlbum", true, fs::perms::owner_all, user, StoreFault::none},
    {"AnothersInAStickyFolderOpenToAll", true, stickyOpenToAll, someoneElse, StoreFault::untrustedLink},
    {"AnothersToAFileInAStickyFolderOpenToAll", false, stickyOpenToAll, someoneElse, StoreFault::untrustedLink},
    {"TheUsersOwnInAStickyFolderOpenToAll", true, stickyOpenToAll, user, StoreFault::none},
    {"TheFolderOwnersInAStickyFolderOpenToAll", true, stickyOpenToAll, folderOwner, StoreFault::none},
    {"AnothersInAFolderOpenToAllWithoutTheStickyBit", true, openToAll, someoneElse, StoreFault::none},
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.label; }

class AlbumNameLink : public ::testing::TestWithParam<LinkCase> {};

// shared/PHOTOS.ALB -> ../victim/PHOTOS.ALB: the file behind the link is
// replaced only where the link may be followed, and a refusal comes before
// anything is written anywhere.
TEST_P(AlbumNameLink, IsFollowedOnlyToAnAlbumAndOnlyWhenItMayBeTrusted)
{
    const LinkCase& c = GetParam();
    ScratchDir folder;
    fs::create_directory(folder.file("shared"));
    fs::create_directory(folder.file("victim"));
    const std::string behind = folder.file("victim/PHOTOS.ALB");
    const Bytes before = c.leadsToAnAlbum ? craftAlbum({{"OLD.GIF", randomBytes(40, 3)}}) : textBytes("\\chapter{One}");
    writeFile(behind, before);
    writeFile(folder.file("NEW.GIF"), randomBytes(300, 4));
    fs::create_symlink("../victim/PHOTOS.ALB", folder.file("shared/PHOTOS.ALB"));
    fs::permissions(folder.file("shared"), c.sharedFolder);

    LentOwners owners;
    owners.linkOwner = c.linkOwner;
    owners.folderOwner = folderOwner;
    DraftStart start;
    {
        const platform::ScopedFileServices scoped(owners);
        start = startAlbumDraft(folder.file("shared/PHOTOS.ALB"));
    }
    EXPECT_EQ(start.fault, c.expected);
    if (c.expected == StoreFault::none) {
        ASSERT_TRUE(start.draft);
        ASSERT_EQ(appendPhoto(start.draft->album, folder.file("NEW.GIF")), StoreFault::none);
        EXPECT_EQ(finishAlbumDraft(*start.draft), StoreFault::none);
        EXPECT_NE(readFile(behind), before) << "the album behind the link is rebuilt";
    } else {
        EXPECT_FALSE(start.draft);
        EXPECT_EQ(readFile(behind), before);
    }
    EXPECT_TRUE(fs::is_symlink(folder.file("shared/PHOTOS.ALB")));
    EXPECT_EQ(namesIn(folder.file("victim")), std::vector<std::string>{"PHOTOS.ALB"});
    EXPECT_EQ(namesIn(folder.file("shared")), std::vector<std::string>{"PHOTOS.ALB"});
}

INSTANTIATE_TEST_SUITE_P(Links, AlbumNameLink, ::testing::ValuesIn(linkCases),
                         [](const auto& info) { return info.param.label; });

// A link to an empty file leads to no album either.
TEST(AlbumNameLinkTarget, AnEmptyFileIsNoAlbum)
{
    ScratchDir folder;
    writeFile(folder.file("empty"), {});
    fs::create_symlink("empty", folder.file("E.ALB"));
    const DraftStart start = startAlbumDraft(folder.file("E.ALB"));
    EXPECT_EQ(start.fault, StoreFault::linkNotToAlbum);
    EXPECT_EQ(fileSize(folder.file("empty")), 0);
}

// Over the real disk; the album's name cannot be looked at, for a reason
// other than that nothing has it.
class NameHidden final : public ForwardingFileServices {
public:
    explicit NameHidden(int error) : error_(error) {}
    std::optional<platform::FileStatus> statusAt(FolderHandle folder, const std::string& name, bool followLinks) override
    {
        if (name == "D.ALB") {
            errno = error_;
            return std::nullopt;
        }
        return ForwardingFileServices::statusAt(folder, name, followLinks);
    }

private:
    int error_;
};

// Taken for a free name, the look-up that failed would let the new album
// replace the old one without its permissions, owner or flush.
TEST(AlbumNameLookUp, OneThatFailsIsNoFreeNameAndNothingIsWritten)
{
    ScratchDir folder;
    const Bytes older = craftAlbum({{"OLD.GIF", randomBytes(40, 5)}});
    writeFile(folder.file("D.ALB"), older);
    for (const int error : {EACCES, EIO}) {
        NameHidden hidden(error);
        const platform::ScopedFileServices scoped(hidden);
        const DraftStart start = startAlbumDraft(folder.file("D.ALB"));
        EXPECT_FALSE(start.draft);
        EXPECT_EQ(start.fault, StoreFault::lookupFailed);
        EXPECT_EQ(start.fault.systemError, error);
    }
    EXPECT_EQ(readFile(folder.file("D.ALB")), older);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"D.ALB"});

    NameHidden absent(ENOENT);
    const platform::ScopedFileServices scoped(absent);
    std::optional<AlbumDraft> draft = startAlbumDraft(folder.file("D.ALB")).draft;
    ASSERT_TRUE(draft) << "where the system says nothing has the name, it is free";
    discardAlbumDraft(*draft);
}

}  // namespace
}  // namespace kestrova::testing
