// A real full disk: a small tmpfs, mounted in a mount namespace of a child
// process, fills up during an append and during an extraction.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <map>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include "album/album_reader.h"
#include "album/album_writer.h"
#include "album/photo_extraction.h"
#include "album_expectations.h"
#include "support/store_calls.h"
#include "support/album_bytes.h"
#include "support/child_process.h"
#include "support/faulty_file_services.h"
#include "support/forwarding_file_services.h"
#include "support/open_descriptors.h"
#include "support/scratch_dir.h"

namespace kestrova::testing {
namespace {

using namespace kestrova::album;

// Opens without O_CREAT, so a path that does not exist gives false. The text goes out in one call
// because the kernel takes a uid_map or gid_map only as a single write; a short write counts as
// failure.
bool writeText(const std::string& path, const std::string& text)
{
    const int fd = ::open(path.c_str(), O_WRONLY);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return written;
}

// A private mount namespace (inside a user namespace when not root) with a
// tmpfs of this size on mountPoint; false when the machine does not allow it.
bool mountSmallDisk(const std::string& mountPoint, const char* size)
{
    // Both ids are read before unshare: in a new user namespace that has no map yet, getuid and
    // getgid give the overflow id, and the maps written below would name the wrong user.
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    // A mount namespace of its own needs CAP_SYS_ADMIN. Without it this call fails, and the second
    // try asks for a user namespace as well, in which the process has that capability.
    if (::unshare(CLONE_NEWNS) != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        // The order counts: without privilege the kernel refuses a gid_map until setgroups is
        // denied. A map line reads inside, outside, length, so user 1000 writes "0 1000 1" and
        // becomes root inside the namespace, with no other id mapped.
        if (!writeText("/proc/self/setgroups", "deny") ||
            !writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return false;
    }
    // A new mount namespace starts with the propagation of the old one. Where "/" is shared, the
    // tmpfs mounted below would spread to the parent's namespace; making the whole tree private
    // keeps it in the child.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    const std::string options = std::string("size=") + size;
    return ::mount("kestrova-test", mountPoint.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

// Counts the checks that fail in the child, which has no test runner to tell.
class ChildChecks {
public:
    // Goes on after a failed check, so one run of the child can report several.
    void check(bool ok, const std::string& what)
    {
        if (!ok) {
            std::cerr << "full disk: " << what << '\n';
            ++failures_;
        }
    }
    // However many checks failed, the result is 1. An exit status keeps eight bits, so a bare
    // count of 256 would read as 0, success.
    int status() const { return failures_ == 0 ? 0 : 1; }

private:
    int failures_ = 0;
};

// Runs a scenario in a child process that has a 256k tmpfs mounted on disk. The parent does not
// see that mount, so whatever concerns the files on it must be checked in the child; the parent
// judges by the exit status.
class FullDisk : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directory(disk); }

    void runOnFullDisk(const std::function<void(ChildChecks&)>& scenario)
    {
        const ChildOutcome outcome = runInChild([&] {
            if (!mountSmallDisk(disk, "256k"))
                return childCannotRun;
            ChildChecks checks;
            // Taken after the mount and before the scenario, so a descriptor the scenario opens
            // and does not close makes the second count differ.
            const long descriptors = openDescriptorCount();
            RefusingHeap countedHeap;
            {
                // The inner block ends before the checks below, so the counting heap is no longer
                // in place while they run; countedHeap itself lies outside the block because it is
                // asked afterwards.
                platform::ScopedHeap heapInPlace(countedHeap);
                scenario(checks);
            }
            checks.check(countedHeap.outstanding() == 0, "a copy buffer was not released");
            checks.check(openDescriptorCount() == descriptors, "a file was left open");
            checks.check(namesIn(disk) == expectedOnDisk, "the disk holds other files than it should");
            return checks.status();
        });
        // GTEST_SKIP returns from this helper and not from the test body, so a test should have
        // nothing left to do after it calls runOnFullDisk.
        if (outcome.exited && outcome.status == childCannotRun)
            GTEST_SKIP() << "cannot mount a small tmpfs here (no mount or user namespace allowed)";
        EXPECT_TRUE(outcome.exited) << "child killed by signal " << outcome.signal;
        EXPECT_EQ(outcome.status, 0) << "see the messages above";
    }

    // Declared first because here and disk are initialised from it; it is also destroyed last,
    // after the working directory object made from its path.
    ScratchDir folder;
    WorkingDirectory here{folder.path()};
    const std::string disk = folder.file("disk");
    std::vector<std::string> expectedOnDisk;
};

TEST_F(FullDisk, AppendThatFillsTheDiskLeavesTheAlbumAsItWas)
{
    // The sizes are measured against 256k, which is 262,144 bytes: the small photo stored twice
    // takes 100,000 and fits, while 300,000 cannot fit whatever else is there.
    writeFile("SMALL.GIF", randomBytes(50000, 41));
    writeFile("BIG.GIF", randomBytes(300000, 42));  // more than the whole disk
    expectedOnDisk = {"F.ALB"};
    runOnFullDisk([&](ChildChecks& checks) {
        const std::string albumPath = disk + "/F.ALB";
        const int album = createAlbum(albumPath);
        checks.check(album >= 0, "album not created");
        checks.check(appendPhoto(album, "SMALL.GIF") == StoreFault::none, "first photo not appended");
        const Bytes before = readFile(albumPath);
        checks.check(appendPhoto(album, "BIG.GIF") != StoreFault::none, "a photo larger than the disk reported appended");
        checks.check(readFile(albumPath) == before, "the album changed in a failed append");
        // The room the failed append took is given back.
        checks.check(appendPhoto(album, "SMALL.GIF") == StoreFault::none, "no room after the failed append");
        closeAlbum(album);
        const Bytes after = readFile(albumPath);
        const CraftedPhoto small = photoOnDisk("SMALL.GIF", "SMALL.GIF");
        checks.check(after == craftedLike(after, {small, small}), "the album is not the two photos");
    });
}

TEST_F(FullDisk, ExtractionThatFillsTheDiskLeavesTheOlderFile)
{
    const std::vector<CraftedPhoto> photos{{"A.GIF", randomBytes(40000, 43)},
                                           {"BIG.GIF", randomBytes(300000, 44)},
                                           {"C.GIF", randomBytes(10000, 45)}};
    // This album of some 350,000 bytes lies in the scratch folder, outside the tmpfs, which could
    // not hold it.
    writeFile("X.ALB", craftAlbum(photos));
    expectedOnDisk = {"A.GIF", "BIG.GIF", "C.GIF"};
    runOnFullDisk([&](ChildChecks& checks) {
        const Bytes older = textBytes("an older BIG.GIF");
        // Written in the child, after the mount: a file put into disk by the parent would be
        // hidden under the tmpfs.
        writeFile(disk + "/BIG.GIF", older);
        setModificationTime(disk + "/BIG.GIF", 1234567890);
        const int album = openAlbum("X.ALB").album.release();
        std::uint16_t count = 0;
        const std::optional<AlbumDirectory> directory = readDirectory(album, count);
        checks.check(directory && count == 3, "directory not read");
        if (!directory)
            return;
        // C.GIF comes after the failure and still has to come out, which needs the room that the
        // failed BIG.GIF had filled to be free again.
        const int expected[] = {1, -1, 1};
        for (std::size_t i = 0; i < 3; ++i) {
            checks.check(extractInto(album, directory->entry(i), disk) == expected[i],
                         photos[i].name + ": unexpected result");
        }
        closeAlbum(album);
        checks.check(readFile(disk + "/A.GIF") == photos[0].data, "A.GIF not extracted whole");
        checks.check(readFile(disk + "/C.GIF") == photos[2].data, "C.GIF not extracted whole");
        checks.check(readFile(disk + "/BIG.GIF") == older, "the older BIG.GIF was harmed");
        checks.check(modificationTime(disk + "/BIG.GIF") == 1234567890, "the older BIG.GIF has another time");
    });
}

// What an extraction into a folder gave: each photo's fault, and what the
// folder holds then, by name.
struct ExtractionResult {
    std::vector<StoreFault> faults;
    std::map<std::string, Bytes> files;
    bool operator==(const ExtractionResult&) const = default;
};

ExtractionResult extractAll(const std::string& albumPath, const std::string& into, AfterFault afterFault)
{
    ExtractionResult result;
    const int album = openAlbum(albumPath).album.release();
    const DirectoryRead read = readAlbumDirectory(album);
    // An album whose directory cannot be read gives no entries, hence no faults and no files,
    // which the caller sees as a wrong result.
    std::vector<AlbumEntry> entries = read.directory ? read.directory->entries() : std::vector<AlbumEntry>{};
    {
        // The extraction gets the bare folder handle, so the holder is declared before it and
        // destroyed after it. Both are gone before the album is closed.
        const platform::FileHolder folder(platform::fileServices().openFolder(into));
        PhotoExtraction extraction(album, std::move(entries), folder.get(), afterFault);
        while (extraction.next() < extraction.count())
            result.faults.push_back(extraction.extractNext());
    }
    closeAlbum(album);
    for (const std::string& name : namesIn(into))
        result.files[name] = readFile(into + "/" + name);
    return result;
}

// A disk that fills up half-way through gives what one photo at a time
// gives, whether the run stops at the first fault or goes on: the large
// photo and the two small ones after it that still fit come out, the last
// one does not, and nothing of it is left.
TEST_F(FullDisk, ExtractionFillsTheDiskOnePhotoAtATime)
{
    // Against 512k, 524,288 bytes: the first three photos take 500,000 and leave 24,288, so the
    // fourth, of 100,000, is the one that fails.
    const std::vector<CraftedPhoto> photos = {{"BIG.GIF", randomBytes(300000, 61)},
                                              {"S1.GIF", randomBytes(100000, 62)},
                                              {"S2.GIF", randomBytes(100000, 63)},
                                              {"S3.GIF", randomBytes(100000, 64)}};
    writeFile("M.ALB", craftAlbum(photos));
    const ChildOutcome outcome = runInChild([&] {
        if (!mountSmallDisk(disk, "512k"))
            return childCannotRun;
        ChildChecks checks;
        // Both rounds share one mount. Without remove_all the second would start with 500,000
        // bytes taken and fail at its first photo. As the fault falls on the last photo, stop and
        // goOn must give the same result.
        for (const AfterFault afterFault : {AfterFault::stop, AfterFault::goOn}) {
            std::filesystem::remove_all(disk + "/out");
            std::filesystem::create_directory(disk + "/out");
            const ExtractionResult result = extractAll("M.ALB", disk + "/out", afterFault);
            checks.check(result.faults == std::vector<StoreFault>{StoreFault::none, StoreFault::none,
                                                                  StoreFault::none, StoreFault::writeFailed},
                         "other faults than one photo at a time gives");
            // A failed write could have other causes; ENOSPC ties this one to the full tmpfs.
            checks.check(result.faults.back().systemError == ENOSPC, "the full disk is not the reason given");
            checks.check(result.files == std::map<std::string, Bytes>{{"BIG.GIF", photos[0].data},
                                                                      {"S1.GIF", photos[1].data},
                                                                      {"S2.GIF", photos[2].data}},
                         "other files than one photo at a time gives");
        }
        return checks.status();
    });
    if (outcome.exited && outcome.status == childCannotRun)
        GTEST_SKIP() << "cannot mount a small tmpfs here (no mount or user namespace allowed)";
    EXPECT_TRUE(outcome.exited) << "child killed by signal " << outcome.signal;
    EXPECT_EQ(outcome.status, 0) << "see the messages above";
}

}  // namespace
}  // namespace kestrova::testing
