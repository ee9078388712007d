// The in-memory layer the power-loss tests stand on: what the album store
// relies on must behave as the POSIX layer does, and a power cut must leave
// exactly what had been flushed.
#include <gtest/gtest.h>

#include <cerrno>

#include "support/memory_file_services.h"

namespace kestrova::testing {
namespace {

using platform::FileHandle;
using platform::FileKind;
using platform::FolderHandle;
using platform::RenameOutcome;
using platform::SeekOrigin;

// googletest builds a new fixture for each test, so a test starts from this small disk and leaves
// nothing to the next. Relative paths such as "photos" resolve from /home/user. The power-cut
// tests make disks of their own instead, because they reboot one several times over or compare
// several modes.
class MemoryFileServicesTest : public ::testing::Test {
protected:
    MemoryFileServicesTest()
    {
        // This one call has to bring /home and /home/user into being as well, since the next line
        // moves into /home/user.
        files.makeFolder("/home/user/photos");
        files.changeDirectory("/home/user");
    }

    // What a handle reads from its start to its end.
    Bytes readAll(FileHandle handle)
    {
        // One read of at most 1000 bytes is made, so the content a test checks here has to stay
        // below that. The longest so far is ten bytes.
        Bytes bytes(1000);
        // This moves the handle, which is left where the read ended. A test that checks a handle's
        // position must do so before it calls this.
        EXPECT_EQ(files.seek(handle, 0, SeekOrigin::start), 0);
        const long got = files.read(handle, bytes.data(), bytes.size());
        // A failed read gives -1, which as a size would be enormous; it becomes no bytes at all,
        // so a caller sees a failure and an empty file alike.
        bytes.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
        return bytes;
    }

    MemoryFileServices files;
};

TEST_F(MemoryFileServicesTest, PathsResolveFromTheCurrentFolderAndThroughLinks)
{
    files.makeLink("link", "photos");
    // The link leads to itself, so following it would never end. Resolving it has to fail, not
    // hang.
    files.makeLink("/home/loop", "/home/loop");
    const struct {
        const char* path;
        const char* folder;  // the same folder by its plain path; nullptr: none
    } folders[] = {
        {"photos", "/home/user/photos"}, {"link", "/home/user/photos"}, {"../user/./photos/", "/home/user/photos"},
        {"/", "/"},                      {"/home/loop", nullptr},       {"missing", nullptr},
    };
    for (const auto& c : folders) {
        const FolderHandle opened = files.openFolder(c.path);
        ASSERT_EQ(opened >= 0, c.folder != nullptr) << c.path;
        // The assertion above has just tied a failed open to a null folder, so going on here also
        // keeps the null path out of the next openFolder.
        if (opened < 0)
            continue;
        const FolderHandle plain = files.openFolder(c.folder);
        // Two opens give two handles, so the handles themselves prove nothing. Equal identities
        // show that both paths end at the same folder.
        EXPECT_EQ(files.statusOf(opened)->identity, files.statusOf(plain)->identity) << c.path;
        files.close(opened);
        files.close(plain);
    }

    // A file made through the link is the one its folder holds.
    const FileHandle made = files.createFile("link/A.GIF").handle;
    ASSERT_GE(made, 0);
    EXPECT_EQ(files.write(made, "abc", 3), 3);
    EXPECT_EQ(files.close(made), 0);
    EXPECT_EQ(files.bytesOf("/home/user/photos/A.GIF"), textBytes("abc"));
    EXPECT_EQ(files.remove("link/A.GIF"), 0);
    EXPECT_EQ(files.namesIn("photos"), std::vector<std::string>{});
    // Tells a name that is not there from a path that fails for another reason. A.GIF was removed
    // through the link just above, so it counts as absent, and so does anything below it. The
    // looping link does exist, so its failure must not be taken for a free name.
    const struct {
        const char* path;
        bool nothingNamed;
    } absent[] = {
        {"link/A.GIF", true},
        {"missing/A.GIF", true},
        {"/home/loop", false},
        {"link/A.GIF/B.GIF", true},
    };
    files.makeFile("FILE", {});
    for (const auto& c : absent) {
        const platform::Opened opened = files.openReadOnly(c.path);
        EXPECT_FALSE(opened.isOpen()) << c.path;
        EXPECT_EQ(opened.nothingNamed(), c.nothingNamed) << c.path;
    }
    EXPECT_FALSE(files.openReadWrite("FILE/B.GIF").isOpen()) << "a file is no folder";
}

// The writer's seek to 8 and two-byte write take the six-byte file to ten bytes, with zeros at 6
// and 7. Meanwhile the reader stays at 2, where its own read left it: neither the writer's moves
// nor its own refused write and refused seek shift it.
TEST_F(MemoryFileServicesTest, HandlesKeepTheirOwnPositionsAndAGapReadsAsZeros)
{
    files.makeFile("F", textBytes("abcdef"));
    const FileHandle writer = files.openReadWrite("F").handle;
    const FileHandle reader = files.openReadOnly("F").handle;
    ASSERT_GE(writer, 0);
    ASSERT_GE(reader, 0);
    char two[2];
    EXPECT_EQ(files.read(reader, two, 2), 2);
    EXPECT_EQ(files.seek(writer, 8, SeekOrigin::start), 8);
    EXPECT_EQ(files.write(writer, "XY", 2), 2);
    EXPECT_EQ(files.write(reader, "no", 2), -1) << "a read-only handle writes nothing";
    EXPECT_EQ(files.seek(reader, 0, SeekOrigin::current), 2);
    EXPECT_EQ(files.seek(reader, -1, SeekOrigin::start), -1);
    EXPECT_EQ(readAll(reader), (Bytes{'a', 'b', 'c', 'd', 'e', 'f', 0, 0, 'X', 'Y'}));
    // Cut through one handle and measured through the other: position belongs to the handle, but
    // content and size belong to the file they share.
    EXPECT_EQ(files.truncate(writer, 3), 0);
    EXPECT_EQ(files.statusOf(reader)->size, 3);
    EXPECT_EQ(files.close(writer), 0);
    EXPECT_EQ(files.close(reader), 0);
    // A second close is refused, and it must not be counted either, or the number of open handles
    // checked next would be off.
    EXPECT_EQ(files.close(reader), -1);
    EXPECT_EQ(files.openHandles(), 0u);
}

// Three ways to make a file, side by side. The temporary is private to its owner, while the
// unnamed file already has the permissions of an ordinary new one, so they need no change when it
// is given its name.
TEST_F(MemoryFileServicesTest, NewFilesGetTheirPermissionsAndHiddenNames)
{
    const FolderHandle folder = files.openFolder("photos");
    ASSERT_GE(folder, 0);
    std::string hidden;
    const FileHandle temporary = files.createTemporaryAt(folder, hidden);
    const FileHandle unnamed = files.createUnnamedAt(folder);
    const FileHandle created = files.createFile("photos/NEW.GIF").handle;
    ASSERT_GE(temporary, 0);
    ASSERT_GE(unnamed, 0);
    ASSERT_GE(created, 0);
    // Searching backwards from position 0 can match at the very start and nowhere else, so this
    // checks a prefix.
    EXPECT_EQ(hidden.rfind(".kestrova-", 0), 0u) << hidden;
    EXPECT_EQ(hidden.substr(hidden.size() - 5), ".part");
    EXPECT_EQ(files.statusOf(temporary)->permissions, 0600u);
    EXPECT_EQ(files.statusOf(unnamed)->permissions, platform::newFilePermissions());
    EXPECT_EQ(files.statusOf(created)->permissions, platform::newFilePermissions());
    // The unnamed file is open but in no folder, so two names are listed, not three. The hidden
    // one comes first because a dot sorts before letters.
    EXPECT_EQ(files.namesIn("photos"), (std::vector<std::string>{hidden, "NEW.GIF"}));
    EXPECT_NE(files.statusOf(unnamed)->identity, files.statusOf(created)->identity);

    // Stands for a file system that cannot make unnamed files, where a caller must be ready for -1
    // and go another way.
    files.refuseUnnamedFiles(true);
    EXPECT_EQ(files.createUnnamedAt(folder), -1);
}

TEST_F(MemoryFileServicesTest, NamingAnUnnamedFileRefusesATakenName)
{
    files.makeFile("photos/A.GIF", textBytes("older"));
    files.makeLink("photos/DANGLING", "nowhere");
    const FolderHandle folder = files.openFolder("photos");
    const FileHandle unnamed = files.createUnnamedAt(folder);
    ASSERT_GE(unnamed, 0);
    EXPECT_EQ(files.write(unnamed, "new", 3), 3);
    EXPECT_EQ(files.nameUnnamedAt(unnamed, folder, "A.GIF"), RenameOutcome::nameTaken);
    // What counts is the entry in the folder, not where it leads. Following the link would find
    // nothing and wrongly report the name as free.
    EXPECT_EQ(files.nameUnnamedAt(unnamed, folder, "DANGLING"), RenameOutcome::nameTaken) << "a link has its name";
    EXPECT_EQ(files.bytesOf("photos/A.GIF"), textBytes("older"));
    EXPECT_EQ(files.nameUnnamedAt(unnamed, folder, "B.GIF"), RenameOutcome::renamed);
    EXPECT_EQ(files.bytesOf("photos/B.GIF"), textBytes("new"));

    std::string hidden;
    // The file already became B.GIF, so this adds a second name to it, as a hard link does. The
    // next line finds one identity under both names.
    EXPECT_EQ(files.nameUnnamedTemporaryAt(unnamed, folder, hidden), 0);
    EXPECT_EQ(files.statusAt(folder, hidden, false)->identity, files.statusAt(folder, "B.GIF", false)->identity);
}

TEST_F(MemoryFileServicesTest, RenamingReplacesOnlyWhenAsked)
{
    files.makeFile("photos/A", textBytes("a"));
    files.makeFile("photos/B", textBytes("b"));
    files.makeFolder("photos/SUB");
    const FolderHandle folder = files.openFolder("photos");
    // A refused rename must leave both files as they were, hence the two content checks that
    // follow.
    EXPECT_EQ(files.renameIfFreeAt(folder, "A", "B"), RenameOutcome::nameTaken);
    EXPECT_EQ(files.bytesOf("photos/A"), textBytes("a"));
    EXPECT_EQ(files.bytesOf("photos/B"), textBytes("b"));
    EXPECT_EQ(files.renameIfFreeAt(folder, "A", "C"), RenameOutcome::renamed);
    // A missing source is reported apart from a taken name, so that a caller who tries another
    // name on nameTaken does not go on trying for a file that is gone.
    EXPECT_EQ(files.renameIfFreeAt(folder, "MISSING", "D"), RenameOutcome::failed);
    EXPECT_EQ(files.renameAt(folder, "C", "SUB"), -1) << "a file does not replace a folder";
    // The plain rename does replace: C, which holds the "a" that began as A, takes the place of B
    // and its "b".
    EXPECT_EQ(files.renameAt(folder, "C", "B"), 0);
    EXPECT_EQ(files.bytesOf("photos/B"), textBytes("a"));
    EXPECT_EQ(files.removeAt(folder, "SUB"), -1) << "a folder is not removed as a file";
    EXPECT_EQ(files.removeAt(folder, "B"), 0);
    EXPECT_EQ(files.namesIn("photos"), std::vector<std::string>{"SUB"});
}

TEST_F(MemoryFileServicesTest, AFolderIsMadeOnlyUnderAFreeName)
{
    files.makeFile("photos/FILE", textBytes("f"));
    const FolderHandle folder = files.openFolder("photos");
    EXPECT_EQ(files.makeFolderAt(folder, "NEW"), 0);
    EXPECT_EQ(files.statusAt(folder, "NEW", false)->kind, FileKind::folder);
    // A folder that is already there is a failure too, not a quiet success, so 0 means that this
    // very call made it.
    EXPECT_EQ(files.makeFolderAt(folder, "NEW"), -1);
    EXPECT_EQ(files.makeFolderAt(folder, "FILE"), -1);
    EXPECT_EQ(files.bytesOf("photos/FILE"), textBytes("f"));
    EXPECT_EQ(files.namesIn("photos"), (std::vector<std::string>{"FILE", "NEW"}));
}

// A handle stands for the folder itself and not for the path it was opened by. After the rename,
// work through it must land in "moved", even though another folder now answers to "photos".
TEST_F(MemoryFileServicesTest, AFolderHandleStaysWithItsFolderThroughARename)
{
    const FolderHandle home = files.openFolder(".");
    const FolderHandle photos = files.openFolder("photos");
    files.makeFile("photos/A.GIF", textBytes("a"));
    ASSERT_EQ(files.renameAt(home, "photos", "moved"), 0);
    files.makeFolder("photos");  // a new folder of the old name

    EXPECT_EQ(files.statusAt(photos, "A.GIF", false)->kind, FileKind::regular);
    std::string hidden;
    ASSERT_GE(files.createTemporaryAt(photos, hidden), 0);
    EXPECT_EQ(files.namesIn("moved"), (std::vector<std::string>{hidden, "A.GIF"}));
    EXPECT_EQ(files.namesIn("photos"), std::vector<std::string>{});
}

TEST_F(MemoryFileServicesTest, StatusAtTellsWhatANameIsWithAndWithoutFollowingLinks)
{
    files.makeFile("photos/FILE", textBytes("12345"));
    files.makeLink("photos/TO-FILE", "FILE");
    files.makeLink("photos/TO-FOLDER", "/home/user");
    files.makeLink("photos/DANGLING", "MISSING");
    files.makeNode("photos/PIPE", FileKind::pipe);
    files.makeNode("photos/TTY", FileKind::characterDevice);
    files.makeNode("photos/DISK", FileKind::blockDevice);
    files.makeNode("photos/SOCKET", FileKind::socket);
    // The two columns are the answers to statusAt with its last argument false and then true. They
    // differ for links alone, and a dangling link is the case that has a kind of its own but none
    // when followed.
    const struct {
        const char* name;
        std::optional<FileKind> itself;
        std::optional<FileKind> followed;
    } cases[] = {
        {"FILE", FileKind::regular, FileKind::regular},
        {"TO-FILE", FileKind::symbolicLink, FileKind::regular},
        {"TO-FOLDER", FileKind::symbolicLink, FileKind::folder},
        {"DANGLING", FileKind::symbolicLink, std::nullopt},
        {"PIPE", FileKind::pipe, FileKind::pipe},
        {"TTY", FileKind::characterDevice, FileKind::characterDevice},
        {"DISK", FileKind::blockDevice, FileKind::blockDevice},
        {"SOCKET", FileKind::socket, FileKind::socket},
        {".", FileKind::folder, FileKind::folder},
        {"MISSING", std::nullopt, std::nullopt},
    };
    const FolderHandle folder = files.openFolder("photos");
    // Reduces a status to its kind and keeps "no status" as an empty optional, so that names with
    // nothing behind them go through the same comparison as the rest.
    const auto kindOf = [](const std::optional<platform::FileStatus>& status) {
        return status ? std::optional<FileKind>(status->kind) : std::nullopt;
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kindOf(files.statusAt(folder, c.name, false)), c.itself) << c.name;
        EXPECT_EQ(kindOf(files.statusAt(folder, c.name, true)), c.followed) << c.name;
    }
    EXPECT_EQ(files.statusAt(folder, "TO-FILE", true)->size, 5);
    // The result carries an open handle to the folder where the chain ends, besides the name
    // there. It belongs to the caller, who closes it below.
    const std::optional<platform::LinkEnd> end = files.followLinksAt(folder, "TO-FILE");
    ASSERT_TRUE(end);
    EXPECT_EQ(end->name, "FILE");
    EXPECT_EQ(files.statusAt(end->folder, "FILE", false)->identity, files.statusAt(folder, "FILE", false)->identity);
    files.close(end->folder);
    EXPECT_EQ(files.followLinksAt(folder, "DANGLING"), std::nullopt);
    const platform::Opened file = files.openReadOnlyAt(folder, "FILE");
    ASSERT_TRUE(file.isOpen());
    EXPECT_EQ(files.statusOf(file.handle)->size, 5);
    files.close(file.handle);
    EXPECT_EQ(files.openReadOnlyAt(folder, "TO-FILE").error, ELOOP) << "a link there is not followed";

    // On POSIX, a plain open of a pipe for reading waits until someone opens it for writing.
    // Nobody does here, so a layer that waited would hang the test.
    const FileHandle pipe = files.openReadOnly("photos/PIPE").handle;
    ASSERT_GE(pipe, 0) << "opening a pipe does not wait";
    EXPECT_EQ(files.statusOf(pipe)->kind, FileKind::pipe);
}

TEST_F(MemoryFileServicesTest, AFolderListsEachEntryWithItsKindAndSize)
{
    files.makeFile("photos/FILE", textBytes("12345"));
    files.makeFile("photos/.HIDDEN", textBytes("h"));
    files.makeFolder("photos/DIR");
    files.makeNode("photos/PIPE", FileKind::pipe);
    files.makeLink("photos/LINK", "FILE");
    files.makeLink("photos/DANGLING", "ABSENT");
    // A link is listed with the kind and size of what it leads to, so LINK is a regular file of 5
    // bytes. DANGLING leads nowhere and is listed as the link it is, with size 0.
    const std::vector<platform::FolderEntry> expected = {
        {".HIDDEN", FileKind::regular, 1}, {"DANGLING", FileKind::symbolicLink, 0}, {"DIR", FileKind::folder, 0},
        {"FILE", FileKind::regular, 5},    {"LINK", FileKind::regular, 5},          {"PIPE", FileKind::pipe, 0},
    };
    // From inside the folder, "." and the full path name the same place, so one expected list
    // serves for each spelling.
    files.changeDirectory("photos");
    for (const std::string& path : {std::string(), std::string("."), std::string("/home/user/photos")}) {
        SCOPED_TRACE("folder \"" + path + "\"");
        EXPECT_EQ(files.listFolder(path), expected) << "in the order of the names";
        for (const platform::FolderEntry& entry : expected)
            EXPECT_EQ(files.folderEntry(path, entry.name), entry) << entry.name;
        EXPECT_FALSE(files.folderEntry(path, "ABSENT"));
    }
    EXPECT_FALSE(files.listFolder("ABSENT"));
    EXPECT_FALSE(files.listFolder("FILE"));
    // This arms the cut without causing it. The createFile that follows is the first call that
    // counts, so the power goes there, and the failed reads below show the state after it.
    files.cutPowerAt(1);
    files.createFile("NEW");
    EXPECT_FALSE(files.listFolder(".")) << "nothing is read with the power off";
    EXPECT_FALSE(files.folderEntry(".", "FILE"));
}

TEST_F(MemoryFileServicesTest, AnOrdinaryUserMayChangeAGroupButNotGiveAFileAway)
{
    files.makeFile("F", textBytes("f"), 0444);
    EXPECT_FALSE(files.openReadWrite("F").isOpen()) << "a file without write permission";
    EXPECT_TRUE(files.statusOfPath("F")->readOnly());
    // A read-only handle is enough for changing group and permissions: those rest on owning the
    // file, not on being able to write to it.
    const FileHandle file = files.openReadOnly("F").handle;
    EXPECT_EQ(files.setOwner(file, MemoryFileServices::userId, 50), 0);
    // One call with two outcomes: the owner is refused and the result is -1, yet the group has
    // changed from 50 to 60. A caller cannot take -1 to mean that nothing happened.
    EXPECT_EQ(files.setOwner(file, 0, 60), -1);
    EXPECT_EQ(files.statusOf(file)->owner, MemoryFileServices::userId);
    EXPECT_EQ(files.statusOf(file)->group, 60u) << "the group goes even when the owner cannot";
    // The mode is passed with its file type bits, as stat gives it. Only the permission part is
    // kept, so 0100640 reads back as 0640.
    EXPECT_EQ(files.setPermissions(file, 0100640), 0);
    EXPECT_EQ(files.statusOf(file)->permissions, 0640u);

    files.setPrivileged(true);
    EXPECT_EQ(files.setOwner(file, 0, 0), 0);
    EXPECT_EQ(files.statusOf(file)->owner, 0u);
}

TEST_F(MemoryFileServicesTest, AStampIsKeptAndABadOneRefused)
{
    files.makeFile("F", {});
    const FileHandle file = files.openReadWrite("F").handle;
    EXPECT_EQ(files.getStamp(file), MemoryFileServices::defaultStamp);
    EXPECT_EQ(files.setStamp(file, {0x576E, 0xB1AA}), 0);
    // A DOS date holds its month in bits 5 to 8, and in 0x5A0C these are all zero. The refusal
    // must leave the earlier stamp in place, which the next line checks.
    EXPECT_EQ(files.setStamp(file, {0x5A0C, 0x0000}), -1) << "month 0";
    EXPECT_EQ(files.stampOf("F"), (platform::DosStamp{0x576E, 0xB1AA}));
}

// ---- power cuts ----

TEST_F(MemoryFileServicesTest, OnlyFlushedBytesOutliveAPowerCut)
{
    // Unflushed bytes may vanish or come back as rubbish, and a program has to survive both. Each
    // mode gets a fresh disk, since the reboot changes what is on it.
    for (const UnflushedBytes mode : {UnflushedBytes::lost, UnflushedBytes::garbage}) {
        MemoryFileServices disk;
        disk.makeFile("/KEPT", textBytes("old"));
        disk.makeFile("/CHANGED", textBytes("old"));
        const FolderHandle root = disk.openFolder("/");
        const FileHandle kept = disk.openReadWrite("/KEPT").handle;
        const FileHandle changed = disk.openReadWrite("/CHANGED").handle;
        std::string hidden;
        const FileHandle fresh = disk.createTemporaryAt(root, hidden);
        for (const FileHandle file : {kept, changed, fresh})
            EXPECT_EQ(disk.write(file, "newer", 5), 5);
        // Permissions set before the flush are carried by it. The stamp set after it falls back to
        // the default, so the order of these three calls is what the test is about.
        EXPECT_EQ(disk.setPermissions(kept, 0600), 0);
        EXPECT_EQ(disk.flushData(kept), 0);
        EXPECT_EQ(disk.setStamp(kept, {0x576E, 0xB1AA}), 0);  // after the flush: lost

        disk.rebootAfterPowerCut(NamesSurvive::asAtTheCut, mode);
        EXPECT_EQ(disk.openHandles(), 0u);
        EXPECT_EQ(disk.bytesOf("/KEPT"), textBytes("newer"));
        EXPECT_EQ(disk.statusOfPath("/KEPT")->permissions, 0600u);
        EXPECT_EQ(disk.stampOf("/KEPT"), MemoryFileServices::defaultStamp);
        if (mode == UnflushedBytes::lost) {
            EXPECT_EQ(disk.bytesOf("/CHANGED"), textBytes("old"));
            // The temporary's name survives because names are kept as at the cut, but none of its
            // bytes were flushed, so it comes back as an empty file.
            EXPECT_EQ(disk.bytesOf(hidden), Bytes{});
        } else {
            for (const std::string& name : {std::string("/CHANGED"), "/" + hidden}) {
                // The size is that of the unflushed write, 5, while the content is not what was
                // written. A right size therefore proves nothing about the bytes.
                EXPECT_EQ(disk.bytesOf(name)->size(), 5u) << name;
                EXPECT_NE(disk.bytesOf(name), textBytes("newer")) << name;
            }
        }
    }
}

// Both folders go through the same steps and differ in the folder flush alone. Flushing a file's
// data does not settle its name: without the folder flush, the rename over OLD can be undone and
// the old content returns.
TEST_F(MemoryFileServicesTest, NamesGoBackToTheFolderFlushOnlyInThatMode)
{
    for (const NamesSurvive mode : {NamesSurvive::asAtTheCut, NamesSurvive::asLastFlushed}) {
        MemoryFileServices disk;
        disk.makeFolder("/flushed");
        disk.makeFolder("/unflushed");
        for (const char* folderPath : {"/flushed", "/unflushed"}) {
            const std::string path = folderPath;
            disk.makeFile(path + "/OLD", textBytes("old"));
            const FolderHandle folder = disk.openFolder(path);
            const FileHandle file = disk.createFile(path + "/NEW").handle;
            EXPECT_EQ(disk.write(file, "new", 3), 3);
            // The data goes to disk before the rename, so whichever name survives leads to
            // complete content.
            EXPECT_EQ(disk.flushData(file), 0);
            EXPECT_EQ(disk.renameAt(folder, "NEW", "OLD"), 0);
            if (path == "/flushed") {
                EXPECT_EQ(disk.flushFolder(folder), 0);
            }
        }
        disk.rebootAfterPowerCut(mode);
        EXPECT_EQ(disk.bytesOf("/flushed/OLD"), textBytes("new"));
        EXPECT_EQ(disk.bytesOf("/unflushed/OLD"), textBytes(mode == NamesSurvive::asAtTheCut ? "new" : "old"));
        // NEW must not reappear in either mode: the rename used it up, or its creation was undone
        // together with the rename.
        EXPECT_EQ(disk.namesIn("/unflushed"), std::vector<std::string>{"OLD"});
    }
}

TEST_F(MemoryFileServicesTest, TheCutStopsItsCallAndEveryLaterOne)
{
    // The numbers are the cut points. Results are not checked, because from the cut on these calls
    // are meant to fail. Creating a file that exists empties it, and closing does not count.
    const auto run = [](MemoryFileServices& disk) {
        const FileHandle file = disk.createFile("/F").handle;  // 1
        disk.write(file, "a", 1);                        // 2
        disk.flushData(file);                            // 3
        disk.write(file, "b", 1);                        // 4
        disk.flushData(file);                            // 5
        disk.close(file);
    };
    MemoryFileServices clean;
    clean.makeFile("/F", textBytes("old"));
    run(clean);
    // Guards the numbering above: if another call began to count, the table below would no longer
    // fit its points.
    ASSERT_EQ(clean.cutPoints(), 5);

    // An unflushed truncation is lost with the rest.
    const char* afterReboot[] = {"old", "old", "old", "a", "a", "ab"};
    // A cut at a point means that call does not take effect. At 3 the first flush is lost and
    // "old" remains; at 4 and 5 "a" has been flushed but "b" has not. Point 6 lies beyond the run,
    // so the whole of it succeeds and "ab" is on disk.
    for (long point = 1; point <= 6; ++point) {
        MemoryFileServices disk;
        disk.makeFile("/F", textBytes("old"));
        disk.cutPowerAt(point);
        run(disk);
        EXPECT_EQ(disk.powerIsCut(), point <= 5) << point;
        if (point <= 5) {
            EXPECT_FALSE(disk.openReadOnly("/F").isOpen()) << "nothing answers once the power is off";
            EXPECT_EQ(disk.openHandles(), 0u);
        }
        // At point 6 the cut is still pending, and the createFile below would be the sixth call
        // that counts. The reboot has to clear it, or that file could not be made.
        disk.rebootAfterPowerCut(NamesSurvive::asAtTheCut);
        EXPECT_EQ(disk.bytesOf("/F"), textBytes(afterReboot[point - 1])) << "cut at " << point;
        const FileHandle again = disk.createFile("/G").handle;
        EXPECT_GE(again, 0) << "the layer works after the reboot";
        disk.close(again);
    }
}

}  // namespace
}  // namespace kestrova::testing
