#include <gtest/gtest.h>

#include <sys/resource.h>

#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "album/album_reader.h"
#include "album/photo_extraction.h"
#include "album_expectations.h"
#include "platform/helper_threads.h"
#include "support/album_bytes.h"
#include "support/child_process.h"
#include "support/forwarding_file_services.h"
#include "support/open_descriptors.h"
#include "support/scratch_dir.h"

namespace kestrova::testing {
namespace {

using namespace kestrova::album;

// Enough small photos that the helpers write several ahead of each turn,
// one too large for a single read in the middle (its turn copies it), an
// empty one, and stamps that differ photo by photo.
std::vector<CraftedPhoto> manyPhotos()
{
    std::vector<CraftedPhoto> photos;
    for (int i = 0; i < 40; ++i) {
        const std::size_t size = i == 17 ? 300000 : i == 23 ? 0 : 1000 + 977 * static_cast<std::size_t>(i);
        photos.push_back({"P" + std::to_string(i) + ".GIF", randomBytes(size, 100 + static_cast<std::uint32_t>(i)),
                          static_cast<std::uint16_t>(0x5A21 + i % 28), static_cast<std::uint16_t>(0x6B40 + i % 30)});
    }
    return photos;
}

std::vector<std::string> namesOf(const std::vector<CraftedPhoto>& photos)
{
    std::vector<std::string> names;
    for (const CraftedPhoto& photo : photos)
        names.push_back(photo.name);
    std::sort(names.begin(), names.end());
    return names;
}

// Notes every thread that calls it, and apart those that make or use a
// hidden name (which the interrupt handlers must know of); it says it serves
// threads or not as told, and can refuse every file with no name.
class ThreadNotingFileServices final : public ForwardingFileServices {
public:
    explicit ThreadNotingFileServices(bool servesThreads, bool refusesNameless = false)
        : servesThreads_(servesThreads), refusesNameless_(refusesNameless)
    {
    }
    bool servesThreads() const override { return servesThreads_; }
    std::set<std::thread::id> callers() const
    {
        const std::lock_guard guard(lock_);
        return callers_;
    }
    std::set<std::thread::id> hiddenNameCallers() const
    {
        const std::lock_guard guard(lock_);
        return hiddenNameCallers_;
    }

    FileHandle createUnnamedAt(FolderHandle folder) override
    {
        return refusesNameless_ ? (admit(), -1) : ForwardingFileServices::createUnnamedAt(folder);
    }
    FileHandle createTemporaryAt(FolderHandle folder, std::string& nameOut) override
    {
        noteHiddenName();
        return ForwardingFileServices::createTemporaryAt(folder, nameOut);
    }
    int nameUnnamedTemporaryAt(FileHandle handle, FolderHandle folder, std::string& nameOut) override
    {
        noteHiddenName();
        return ForwardingFileServices::nameUnnamedTemporaryAt(handle, folder, nameOut);
    }
    int renameAt(FolderHandle folder, const std::string& from, const std::string& to) override
    {
        noteHiddenName();
        return ForwardingFileServices::renameAt(folder, from, to);
    }
    platform::RenameOutcome renameIfFreeAt(FolderHandle folder, const std::string& from, const std::string& to) override
    {
        noteHiddenName();
        return ForwardingFileServices::renameIfFreeAt(folder, from, to);
    }

protected:
    bool admit() override
    {
        const std::lock_guard guard(lock_);
        callers_.insert(std::this_thread::get_id());
        return true;
    }

private:
    void noteHiddenName()
    {
        const std::lock_guard guard(lock_);
        hiddenNameCallers_.insert(std::this_thread::get_id());
    }

    const bool servesThreads_;
    const bool refusesNameless_;
    mutable std::mutex lock_;
    std::set<std::thread::id> callers_;
    std::set<std::thread::id> hiddenNameCallers_;
};

// An album in a scratch folder, extracted into its out/ folder.
class PhotoExtractionRun : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directory(target); }

    struct Outcome {
        std::vector<StoreFault> faults;  // one a turn taken
    };

    Outcome extract(const Bytes& albumBytes, AfterFault afterFault)
    {
        writeFile(albumPath, albumBytes);
        Outcome outcome;
        const int album = openAlbum(albumPath);
        EXPECT_GE(album, 0);
        const DirectoryRead read = readAlbumDirectory(album);
        EXPECT_TRUE(read.directory);
        std::vector<AlbumEntry> entries = read.directory ? read.directory->entries() : std::vector<AlbumEntry>{};
        {
            const platform::FileHolder folder(platform::fileServices().openFolder(target));
            PhotoExtraction extraction(album, std::move(entries), folder.get(), afterFault);
            while (extraction.next() < extraction.count())
                outcome.faults.push_back(extraction.extractNext());
        }
        EXPECT_EQ(closeAlbum(album), 0);
        return outcome;
    }

    // The same, into out/ emptied but for older files of these names, under
    // a layer in place of the real one.
    Outcome extractUnder(platform::FileServices& layer, const Bytes& albumBytes, AfterFault afterFault,
                         const std::vector<std::string>& olderFiles = {})
    {
        std::filesystem::remove_all(target);
        std::filesystem::create_directory(target);
        for (const std::string& name : olderFiles)
            writeFile(target + "/" + name, textBytes("an older file"));
        const platform::ScopedFileServices scoped(layer);
        return extract(albumBytes, afterFault);
    }

    // Each photo came out whole, and nothing else is in out/.
    void expectAllExtracted(const Outcome& outcome, const std::vector<CraftedPhoto>& photos)
    {
        EXPECT_EQ(outcome.faults, std::vector<StoreFault>(photos.size(), StoreFault::none));
        for (const CraftedPhoto& photo : photos)
            expectExtracted(photo);
        EXPECT_EQ(namesIn(target), namesOf(photos)) << "something else was left";
    }

    void expectExtracted(const CraftedPhoto& photo)
    {
        const std::string path = target + "/" + photo.name;
        ASSERT_TRUE(fileExists(path)) << photo.name;
        EXPECT_EQ(readFile(path), photo.data) << photo.name;
        const platform::DosStamp stamp = platform::stampFromTime(modificationTime(path));
        EXPECT_EQ(stamp, (platform::DosStamp{photo.date, photo.time})) << photo.name;
    }

    ScratchDir folder;
    const std::string albumPath = folder.file("R.ALB");
    const std::string target = folder.file("out");
};

// Every photo comes out whole and stamped, with nothing else left, on the
// helpers where the file services serve threads, and else on the caller's
// thread alone (as a layer that counts or budgets calls in order needs).
TEST_F(PhotoExtractionRun, EveryPhotoComesOutWholeAndStampedWithNothingElseLeft)
{
    const std::vector<CraftedPhoto> photos = manyPhotos();
    for (const bool servesThreads : {true, false}) {
        const long descriptors = openDescriptorCount();
        ThreadNotingFileServices noting(servesThreads);
        expectAllExtracted(extractUnder(noting, craftAlbum(photos), AfterFault::stop), photos);
        EXPECT_EQ(openDescriptorCount(), descriptors);
        if (!servesThreads) {
            EXPECT_EQ(noting.callers(), std::set<std::thread::id>{std::this_thread::get_id()});
        } else if (platform::usableProcessors() >= 2) {
            EXPECT_GT(noting.callers().size(), 1u) << "no helper wrote a photo";
        }
    }
}

// A damaged photo well inside the album: what came before it is named, it
// and what comes after are not (stop), or only it is missing (go on); a
// file that held a later photo's name is the user's still, and nothing
// written ahead is left anywhere.
TEST_F(PhotoExtractionRun, AFaultStopsTheNamesThereOrSkipsOnlyThatPhoto)
{
    const std::vector<CraftedPhoto> photos = manyPhotos();
    constexpr std::size_t damaged = 9;
    Bytes album = craftAlbum(photos);
    album[entryOffsetOf(album, damaged) + 128 + 5] ^= 0x40;

    for (const AfterFault afterFault : {AfterFault::stop, AfterFault::goOn}) {
        std::filesystem::remove_all(target);
        std::filesystem::create_directory(target);
        const Bytes users = textBytes("the user's own");
        writeFile(target + "/" + photos[damaged + 3].name, users);

        const Outcome outcome = extract(album, afterFault);
        std::vector<StoreFault> expected(afterFault == AfterFault::stop ? damaged + 1 : photos.size(),
                                         StoreFault::none);
        expected[damaged] = StoreFault::checksumMismatch;
        EXPECT_EQ(outcome.faults, expected);

        std::vector<CraftedPhoto> named;
        for (std::size_t i = 0; i < photos.size(); ++i) {
            if (i == damaged || (afterFault == AfterFault::stop && i > damaged))
                continue;
            expectExtracted(photos[i]);
            named.push_back(photos[i]);
        }
        if (afterFault == AfterFault::stop) {
            EXPECT_EQ(readFile(target + "/" + photos[damaged + 3].name), users);
            named.push_back(photos[damaged + 3]);
        }
        EXPECT_EQ(namesIn(target), namesOf(named));
    }
}

// Names are given in the album's order: of two photos with one name, the
// later one stays, as when they came out one at a time. The earlier is the
// large one, copied at its turn, the later a small one that helpers write
// long before that turn comes.
TEST_F(PhotoExtractionRun, OfTwoPhotosWithOneNameTheLaterStays)
{
    std::vector<CraftedPhoto> photos = manyPhotos();
    photos[20].name = photos[17].name;
    const Outcome outcome = extract(craftAlbum(photos), AfterFault::stop);
    EXPECT_EQ(outcome.faults, std::vector<StoreFault>(photos.size(), StoreFault::none));
    expectExtracted(photos[20]);
}

// Where no file can be made without a name, and where older files hold the
// photos' names, the photos still come out; the hidden names this takes are
// made, and older files replaced, by the caller's thread alone.
TEST_F(PhotoExtractionRun, HiddenNamesAndReplacementsAreTheCallersAlone)
{
    const std::vector<CraftedPhoto> photos = manyPhotos();
    std::vector<std::string> everyOtherName;
    for (std::size_t i = 0; i < photos.size(); i += 2)
        everyOtherName.push_back(photos[i].name);
    const unsigned callersProcessors = platform::usableProcessors();
    for (const bool refusesNameless : {true, false}) {
        ThreadNotingFileServices noting(true, refusesNameless);
        const Outcome outcome = extractUnder(noting, craftAlbum(photos), AfterFault::stop,
                                             refusesNameless ? std::vector<std::string>{} : everyOtherName);
        expectAllExtracted(outcome, photos);
        EXPECT_EQ(noting.hiddenNameCallers(), std::set<std::thread::id>{std::this_thread::get_id()});
        // Helpers that found nothing to do ended at once: the caller may
        // still run on every processor it could.
        EXPECT_EQ(platform::usableProcessors(), callersProcessors);
    }
}

// With few files allowed open, the photos written ahead never take the
// last ones the extraction needs for the photo whose turn it is.
TEST_F(PhotoExtractionRun, FewOpenFilesAllowedStillExtractEveryPhoto)
{
    const std::vector<CraftedPhoto> photos = manyPhotos();
    const Bytes album = craftAlbum(photos);
    const ChildOutcome outcome = runInChild([&] {
        const rlimit few{static_cast<rlim_t>(openDescriptorCount() + 8), static_cast<rlim_t>(openDescriptorCount() + 8)};
        if (::setrlimit(RLIMIT_NOFILE, &few) != 0)
            return childCannotRun;
        const Outcome extracted = extract(album, AfterFault::stop);
        if (extracted.faults != std::vector<StoreFault>(photos.size(), StoreFault::none))
            return 1;
        for (const CraftedPhoto& photo : photos) {
            if (readFile(target + "/" + photo.name) != photo.data)
                return 2;
        }
        return 0;
    });
    ASSERT_TRUE(outcome.exited);
    if (outcome.status == childCannotRun)
        GTEST_SKIP() << "the open-file limit cannot be lowered here";
    EXPECT_EQ(outcome.status, 0);
}


}  // namespace
}  // namespace kestrova::testing
