// kestrova-album at the file system's edge: what an album's name or a photo's
// name may stand for, and what a replaced file keeps.
#include <algorithm>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "album_command_fixture.h"
#include "support/album_bytes.h"

namespace kestrova::testing {
namespace {

namespace fs = std::filesystem;

void makeSocket(const std::string& path)
{
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(listener);
}

std::vector<std::string> sortedNames(const std::string& directory)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Something other than a regular file that may stand where a file is expected.
struct Obstacle {
    std::string label;
    std::function<void(const ScratchDir& folder, const std::string& name)> make;
    std::string kindWords;    // how kestrova-album names it
    std::string photoReason;  // why it names it no photo
};

const Obstacle obstacles[] = {
    {"Pipe", [](const ScratchDir& f, const std::string& n) { ASSERT_EQ(::mkfifo(f.file(n).c_str(), 0644), 0); },
     "a named pipe (FIFO)", "not a regular file"},
    {"Folder", [](const ScratchDir& f, const std::string& n) { fs::create_directory(f.file(n)); }, "a folder",
     "not a regular file"},
    {"Socket", [](const ScratchDir& f, const std::string& n) { makeSocket(f.file(n)); }, "a socket",
     "it cannot be opened for reading"},  // a socket cannot be opened at all
    {"LinkToADevice", [](const ScratchDir& f, const std::string& n) { fs::create_symlink("/dev/null", f.file(n)); },
     "a character device", "not a regular file"},
    {"LinkThatLeadsNowhere",
     [](const ScratchDir& f, const std::string& n) { fs::create_symlink("ABSENT.ALB", f.file(n)); },
     "a symbolic link that leads nowhere", "no such file"},
};

void PrintTo(const Obstacle& c, std::ostream* os) { *os << c.label; }

class FileKinds : public AlbumCommand, public ::testing::WithParamInterface<Obstacle> {};

// An album is never made in place of anything but a regular file; the
// refusal names what is there and nothing is written.
TEST_P(FileKinds, CreateRefusesToReplaceItAndSaysWhatItIs)
{
    writeFile(folder.file("A.GIF"), randomBytes(100, 1));
    GetParam().make(folder, "NEW.ALB");
    const fs::file_status before = fs::symlink_status(folder.file("NEW.ALB"));
    const std::vector<std::string> namesBefore = folder.names();

    const CommandOutcome created = run({"create", "NEW.ALB", "A.GIF"});
    EXPECT_EQ(created.exitStatus, cannotOpen);
    EXPECT_NE(created.err.find("cannot create 'NEW.ALB': it is " + GetParam().kindWords), std::string::npos)
        << created.err;
    EXPECT_EQ(fs::symlink_status(folder.file("NEW.ALB")).type(), before.type());
    EXPECT_EQ(folder.names(), namesBefore);
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// A photo is used only when it is a regular file; the refusal comes at once
// (a pipe with no writer never makes it wait) and no album is written.
TEST_P(FileKinds, CreateRefusesItAsAPhotoAtOnce)
{
    writeFile(folder.file("A.GIF"), randomBytes(100, 1));
    GetParam().make(folder, "ODD.GIF");
    const std::vector<std::string> namesBefore = folder.names();

    const CommandOutcome created = run({"create", "NEW.ALB", "A.GIF", "ODD.GIF"});
    EXPECT_EQ(created.exitStatus, photoFailed);
    EXPECT_NE(created.err.find("cannot add 'ODD.GIF': " + GetParam().photoReason), std::string::npos) << created.err;
    EXPECT_EQ(folder.names(), namesBefore);
}

INSTANTIATE_TEST_SUITE_P(Objects, FileKinds, ::testing::ValuesIn(obstacles),
                         [](const auto& info) { return info.param.label; });

using FileKindsOfRegularFiles = AlbumCommand;

// A device read through a link to it would have been stored as an empty photo.
TEST_F(FileKindsOfRegularFiles, ADeviceIsNoPhoto)
{
    const CommandOutcome created = run({"create", "NEW.ALB", "/dev/zero"});
    EXPECT_EQ(created.exitStatus, photoFailed);
    EXPECT_NE(created.err.find("not a regular file"), std::string::npos) << created.err;
    EXPECT_FALSE(fileExists(folder.file("NEW.ALB")));
}

// Rebuilt over a private album, the album stays private and keeps its group.
TEST_F(FileKindsOfRegularFiles, AReplacedAlbumKeepsItsPermissions)
{
    writeFile(folder.file("A.GIF"), randomBytes(100, 1));
    writeFile(folder.file("OLD.ALB"), craftAlbum({{"OLD.GIF", randomBytes(50, 2)}}));
    for (const fs::perms permissions : {fs::perms::owner_read | fs::perms::owner_write,
                                        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                            fs::perms::group_write | fs::perms::others_read}) {
        fs::permissions(folder.file("OLD.ALB"), permissions);
        struct stat before {};
        ASSERT_EQ(::stat(folder.file("OLD.ALB").c_str(), &before), 0);
        const CommandOutcome created = run({"create", "OLD.ALB", "A.GIF"});
        EXPECT_EQ(created.exitStatus, 0) << created.err;
        struct stat after {};
        ASSERT_EQ(::stat(folder.file("OLD.ALB").c_str(), &after), 0);
        EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_NE(after.st_ino, before.st_ino) << "replaced by a new file";
    }
    EXPECT_FALSE(holdsHiddenFile(folder));
}

// A link to an album is followed: the album it leads to is replaced (in its
// own folder) and the link stays a link.
TEST_F(FileKindsOfRegularFiles, ALinkToAnAlbumIsFollowedAndStays)
{
    fs::create_directory(folder.file("store"));
    writeFile(folder.file("A.GIF"), randomBytes(100, 1));
    writeFile(folder.file("store/REAL.ALB"), craftAlbum({{"OLD.GIF", randomBytes(50, 2)}}));
    fs::permissions(folder.file("store/REAL.ALB"), fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("store/REAL.ALB", folder.file("LINK.ALB"));

    const CommandOutcome created = run({"create", "LINK.ALB", "A.GIF"});
    EXPECT_EQ(created.exitStatus, 0) << created.err;
    EXPECT_TRUE(fs::is_symlink(folder.file("LINK.ALB")));
    EXPECT_EQ(fs::read_symlink(folder.file("LINK.ALB")), "store/REAL.ALB");
    const Bytes album = readFile(folder.file("store/REAL.ALB"));
    ASSERT_GE(album.size(), 256u);
    EXPECT_EQ(std::string(album.begin() + 192, album.begin() + 197), "A.GIF") << "the new album is behind the link";
    EXPECT_EQ(fs::status(folder.file("store/REAL.ALB")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(holdsHiddenFile(folder));
    std::vector<std::string> inStore;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.file("store")))
        inStore.push_back(entry.path().filename().string());
    EXPECT_EQ(inStore, std::vector<std::string>{"REAL.ALB"}) << "no draft left beside it";
}

// shared/PHOTOS.ALB -> ../victim/thesis.tex: a link at the album's name that
// leads to something other than an album, or that another user put in a
// sticky folder open to all (real owners: root only), is refused with its
// reason, and nothing is written anywhere.
TEST_F(FileKindsOfRegularFiles, ALinkThatMayNotBeFollowedIsRefusedAndSaysWhy)
{
    const struct {
        std::string label;
        std::string target;
        std::uint32_t linkOwner;  // root alone can give a link away
        std::string reason;
    } cases[] = {
        {"to a file that is no album", "../victim/thesis.tex", ::geteuid(),
         "it is a symbolic link to a file that is not an album, and a link is followed only to an album"},
        {"another user's in a sticky folder", "../victim/PHOTOS.ALB", 65534,
         "it is a symbolic link in a sticky folder anyone may write to, and it belongs to neither you nor the "
         "folder's owner, so it is not followed"},
    };
    fs::create_directory(folder.file("victim"));
    writeFile(folder.file("A.GIF"), randomBytes(100, 1));
    const Bytes thesis = textBytes("\\chapter{One}");
    const Bytes album = craftAlbum({{"OLD.GIF", randomBytes(50, 2)}});
    writeFile(folder.file("victim/thesis.tex"), thesis);
    writeFile(folder.file("victim/PHOTOS.ALB"), album);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.linkOwner != ::geteuid() && ::geteuid() != 0)
            continue;
        fs::remove_all(folder.file("shared"));
        fs::create_directory(folder.file("shared"));
        fs::create_symlink(c.target, folder.file("shared/PHOTOS.ALB"));
        ASSERT_EQ(::lchown(folder.file("shared/PHOTOS.ALB").c_str(), c.linkOwner, static_cast<gid_t>(-1)), 0);
        fs::permissions(folder.file("shared"), fs::perms::all | fs::perms::sticky_bit);
        const std::vector<std::string> namesBefore = folder.names();

        const CommandOutcome created = run({"create", "shared/PHOTOS.ALB", "A.GIF"});
        EXPECT_EQ(created.exitStatus, cannotOpen);
        EXPECT_EQ(created.err, "kestrova-album: cannot create 'shared/PHOTOS.ALB': " + c.reason +
                                   "; nothing was written\n");
        EXPECT_EQ(readFile(folder.file("victim/thesis.tex")), thesis);
        EXPECT_EQ(readFile(folder.file("victim/PHOTOS.ALB")), album);
        EXPECT_EQ(sortedNames(folder.file("victim")), (std::vector<std::string>{"PHOTOS.ALB", "thesis.tex"}));
        EXPECT_EQ(sortedNames(folder.file("shared")), std::vector<std::string>{"PHOTOS.ALB"});
        EXPECT_EQ(folder.names(), namesBefore);
    }
}

// A read-only album stays the user's, whoever runs the command.
TEST_F(FileKindsOfRegularFiles, AReadOnlyAlbumIsRefusedAsReadOnly)
{
    writeFile(folder.file("A.GIF"), randomBytes(100, 1));
    const Bytes old = craftAlbum({{"OLD.GIF", randomBytes(50, 2)}});
    writeFile(folder.file("RO.ALB"), old);
    fs::permissions(folder.file("RO.ALB"), fs::perms::owner_read | fs::perms::group_read);
    const CommandOutcome created = run({"create", "RO.ALB", "A.GIF"});
    EXPECT_EQ(created.exitStatus, cannotOpen);
    EXPECT_NE(created.err.find("cannot create 'RO.ALB': it is read-only"), std::string::npos) << created.err;
    EXPECT_EQ(readFile(folder.file("RO.ALB")), old);
}

}  // namespace
}  // namespace kestrova::testing
