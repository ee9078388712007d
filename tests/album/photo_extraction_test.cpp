#include <gtest/gtest.h>

#include <sys/resource.h>

#include <string>
#include <vector>

#include "album/album_reader.h"
#include "album/photo_extraction.h"
#include "album_expectations.h"
#include "support/album_bytes.h"
#include "support/child_process.h"
#include "support/forwarding_file_services.h"
#include "support/open_descriptors.h"
#include "support/scratch_dir.h"

namespace kestrova::testing {
namespace {

using namespace kestrova::album;

// Many small photos, one too large for a single read in the middle, an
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

// Refuses every file with no name, as a file system without them does.
class NamelessRefusingFileServices final : public ForwardingFileServices {
public:
    FileHandle createUnnamedAt(FolderHandle) override { return -1; }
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
        const int album = openAlbum(albumPath).album.release();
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

// Every photo comes out whole and stamped, with nothing else left open or named.
TEST_F(PhotoExtractionRun, EveryPhotoComesOutWholeAndStampedWithNothingElseLeft)
{
    const std::vector<CraftedPhoto> photos = manyPhotos();
    const long descriptors = openDescriptorCount();
    expectAllExtracted(extract(craftAlbum(photos), AfterFault::stop), photos);
    EXPECT_EQ(openDescriptorCount(), descriptors);
}

// A damaged photo well inside the album: what came before it is named, it
// and what comes after are not (stop), or only it is missing (go on); a
// file that held a later photo's name is the user's still. The large one is
// damaged past its first chunk, which was already written when the sum
// fails.
TEST_F(PhotoExtractionRun, AFaultStopsTheNamesThereOrSkipsOnlyThatPhoto)
{
    const std::vector<CraftedPhoto> photos = manyPhotos();
    const struct {
        std::size_t photo;
        std::size_t byte;
    } damages[] = {{9, 5}, {17, largestCopyBuffer + 10}};
    for (const auto& [damaged, byte] : damages) {
        SCOPED_TRACE("photo " + std::to_string(damaged));
        Bytes album = craftAlbum(photos);
        album[entryOffsetOf(album, damaged) + 128 + byte] ^= 0x40;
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
}

// Names are given in the album's order: of two photos with one name, the
// later one stays. The earlier is the large one, copied through the buffer,
// the later a small one, read in one call.
TEST_F(PhotoExtractionRun, OfTwoPhotosWithOneNameTheLaterStays)
{
    std::vector<CraftedPhoto> photos = manyPhotos();
    photos[20].name = photos[17].name;
    const Outcome outcome = extract(craftAlbum(photos), AfterFault::stop);
    EXPECT_EQ(outcome.faults, std::vector<StoreFault>(photos.size(), StoreFault::none));
    expectExtracted(photos[20]);
}

// Where no file can be made without a name (hidden names are the way
// there), and where older files hold the photos' names, the photos still
// come out whole.
TEST_F(PhotoExtractionRun, WithoutNamelessFilesOrOverOlderFilesEveryPhotoComesOut)
{
    const std::vector<CraftedPhoto> photos = manyPhotos();
    std::vector<std::string> everyOtherName;
    for (std::size_t i = 0; i < photos.size(); i += 2)
        everyOtherName.push_back(photos[i].name);
    NamelessRefusingFileServices refusing;
    ForwardingFileServices plain;
    expectAllExtracted(extractUnder(refusing, craftAlbum(photos), AfterFault::stop), photos);
    expectAllExtracted(extractUnder(plain, craftAlbum(photos), AfterFault::stop, everyOtherName), photos);
}

// With few files allowed open, every photo still comes out: each photo's
// files are closed before the next one's are opened.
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
