// Every call of the file services is made to fail in turn, and every write
// and read is cut short in turn, until a run completes with no fault; after
// each run the files must say exactly what the results said.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "album/album_reader.h"
#include "album/album_writer.h"
#include "album_expectations.h"
#include "platform/dos_stamp.h"
#include "support/store_calls.h"
#include "support/album_bytes.h"
#include "support/counting_file_services.h"
#include "support/faulty_file_services.h"
#include "support/open_descriptors.h"
#include "support/scratch_dir.h"

namespace kestrova::testing {
namespace {

using namespace kestrova::album;

// The photos of both scenarios, in album order. They are made once and kept, so every run of a
// sweep works on the same bytes and its calls can be compared with those of the run before.
const std::vector<CraftedPhoto>& samplePhotos()
{
    // The middle one needs two chunks of the copy buffer.
    static const std::vector<CraftedPhoto> photos{{"ONE.GIF", randomBytes(700, 21), 0x5A2C, 0x6B52},
                                                  {"TWO.GIF", randomBytes(300000, 22), 0x576E, 0xB1AA},
                                                  {"THREE.GIF", randomBytes(5, 23), 0x0021, 0x0000}};
    return photos;
}

// What out/TWO.GIF holds before an extraction. Its text and its time both differ from those of the
// stored photo, so a failed extraction that touched either one is noticed.
const Bytes olderFile = textBytes("an older TWO.GIF that must survive a failed extraction");
constexpr std::time_t olderTime = 1234567890;

// createAlbum, then appendPhoto of each photo. Each append either succeeds
// whole or leaves the album byte for byte as it was; earlier ones stay.
void buildAlbum(platform::FileServices& files, const std::function<bool()>& faultedYet)
{
    ScratchDir folder;
    WorkingDirectory here(folder.path());
    std::vector<std::string> expectedNames;
    for (const CraftedPhoto& photo : samplePhotos()) {
        writeFile(photo.name, photo.data);
        // The store takes an entry's date and time from the file, so the file gets the sample's
        // stamp; otherwise the album could not match the crafted one.
        setModificationTime(photo.name, *platform::timeFromStamp({photo.date, photo.time}));
        expectedNames.push_back(photo.name);
    }
    // Counted before the run and compared at its end, so that a descriptor left open on some
    // failure path shows up.
    const long descriptors = openDescriptorCount();
    RefusingHeap countedHeap;
    std::vector<CraftedPhoto> appended;
    {
        // The block ends the life of both scoped objects before the final counts and files are
        // checked.
        platform::ScopedHeap heapInPlace(countedHeap);
        platform::ScopedFileServices servicesInPlace(files);
        const int album = createAlbum("B.ALB");
        if (album < 0) {
            EXPECT_FALSE(fileExists("B.ALB")) << "a failed create leaves no file";
        } else {
            expectedNames.push_back("B.ALB");
            // The creation time is copied from the file itself into the expected album, so this
            // compares everything else in an empty album.
            EXPECT_EQ(readFile("B.ALB"), craftedLike(readFile("B.ALB"), {}));
            for (const CraftedPhoto& photo : samplePhotos()) {
                const Bytes before = readFile("B.ALB");
                // Every fault counts as the same failure here: the sweep asks whether the album is
                // unharmed, not which fault was named.
                const int result = appendPhoto(album, photo.name) == StoreFault::none ? 1 : -1;
                const Bytes after = readFile("B.ALB");
                if (result == 1) {
                    // Only a photo reported as appended joins the expected album. If TWO.GIF
                    // fails, THREE.GIF must directly follow ONE.GIF.
                    appended.push_back(photo);
                    EXPECT_EQ(after, craftedLike(after, appended)) << photo.name << " reported appended";
                } else {
                    EXPECT_EQ(result, -1);
                    EXPECT_EQ(after, before) << photo.name << " failed: the album must be as it was";
                }
            }
            closeAlbum(album);
        }
    }
    // A fault may cost one photo or, when the create fails, all of them, so the full count is
    // asked only of a run without one.
    if (!faultedYet()) {
        EXPECT_EQ(appended.size(), samplePhotos().size()) << "with no fault every photo goes in";
    }
    // The names were gathered in order of creation; sorted, they can be compared whole, and any
    // stray file in the folder breaks the match.
    std::sort(expectedNames.begin(), expectedNames.end());
    EXPECT_EQ(folder.names(), expectedNames) << "nothing else is left behind";
    // Appending only reads the photo files, so they must still hold their bytes, whatever failed.
    for (const CraftedPhoto& photo : samplePhotos())
        EXPECT_EQ(readFile(photo.name), photo.data);
    EXPECT_EQ(countedHeap.outstanding(), 0);
    EXPECT_EQ(openDescriptorCount(), descriptors);
}

// openAlbum, readAlbumDirectory and extractPhoto of each entry into out/,
// which already holds a TWO.GIF of its own.
void extractAlbum(platform::FileServices& files, const std::function<bool()>& faultedYet)
{
    ScratchDir folder;
    WorkingDirectory here(folder.path());
    // Crafted instead of written by the store, so this scenario does not depend on the writing
    // side.
    const Bytes albumBytes = craftAlbum(samplePhotos());
    writeFile("E.ALB", albumBytes);
    std::filesystem::create_directory("out");
    writeFile("out/TWO.GIF", olderFile);
    setModificationTime("out/TWO.GIF", olderTime);

    const long descriptors = openDescriptorCount();
    RefusingHeap countedHeap;
    // TWO.GIF is in the folder from the start, so it is expected whether or not its extraction
    // succeeds.
    std::vector<std::string> expectedNames{"TWO.GIF"};
    std::size_t extracted = 0;
    {
        platform::ScopedHeap heapInPlace(countedHeap);
        platform::ScopedFileServices servicesInPlace(files);
        const int album = openAlbum("E.ALB").album.release();
        // A failed open leaves an empty DirectoryRead, with which the loop below does nothing and
        // the final checks still run.
        const DirectoryRead read = album >= 0 ? readAlbumDirectory(album) : DirectoryRead{};
        if (album >= 0 && !read.directory) {
            // A read that failed is a read fault; one cut short, a cut album.
            EXPECT_TRUE(read.fault == StoreFault::readFailed || read.fault == StoreFault::cutShort) << read.fault;
        }
        const std::optional<AlbumDirectory>& directory = read.directory;
        const std::size_t count = directory ? directory->count() : 0;
        for (std::size_t i = 0; directory && i < count; ++i) {
            // The album was crafted from the samples in this order, so entry i is sample i.
            const CraftedPhoto& photo = samplePhotos()[i];
            const std::string path = "out/" + photo.name;
            // faultedYet covers the whole run, so it is read on both sides of the extraction. A
            // fault that strikes while the stamp is being set turns false into true, and the stamp
            // check is then left out; an unchanged answer means the stamp must be right.
            const bool faultedBefore = faultedYet();
            const int result = extractInto(album, directory->entry(i), "out");
            if (result == 1) {
                ++extracted;
                if (photo.name != "TWO.GIF")
                    expectedNames.push_back(photo.name);
                EXPECT_EQ(readFile(path), photo.data) << photo.name << " reported extracted";
                // A refused stamp does not fail an extraction; any other fault must.
                if (faultedBefore == faultedYet()) {
                    EXPECT_EQ(platform::stampFromTime(modificationTime(path)),
                              (platform::DosStamp{photo.date, photo.time}));
                }
            } else {
                EXPECT_EQ(result, -1);
                if (photo.name == "TWO.GIF") {
                    EXPECT_EQ(readFile(path), olderFile) << "the older file is left as it was";
                    EXPECT_EQ(modificationTime(path), olderTime);
                } else {
                    EXPECT_FALSE(fileExists(path)) << photo.name << " failed: no output";
                }
            }
        }
        if (album >= 0)
            closeAlbum(album);
    }
    if (!faultedYet()) {
        EXPECT_EQ(extracted, samplePhotos().size()) << "with no fault every photo comes out";
    }
    std::sort(expectedNames.begin(), expectedNames.end());
    EXPECT_EQ(namesIn("out"), expectedNames) << "no partial or hidden output remains";
    // Extraction must leave the album itself untouched, whether it succeeded or not.
    EXPECT_EQ(readFile("E.ALB"), albumBytes);
    EXPECT_EQ(countedHeap.outstanding(), 0);
    EXPECT_EQ(openDescriptorCount(), descriptors);
}

using Run = void (*)(platform::FileServices&, const std::function<bool()>&);

// Its parameter is a scenario: a function that gets the file services to run on and a callback
// that tells whether the fault has struck yet. Each test runs the scenario repeatedly, with a
// single fault placed differently each time.
class FaultSweep : public ::testing::TestWithParam<Run> {
protected:
    // The byte counts at which one write or read is worth cutting: at each
    // transfer's edges and in its middle, from 0 to the total of a clean run.
    static std::vector<std::int64_t> cutPoints(const std::vector<CountingFileServices::Transfer>& transfers)
    {
        // A set, because the points of neighbouring transfers can coincide and each point costs a
        // whole run. The 0 stands for a cut before the first byte.
        std::set<std::int64_t> points{0};
        std::int64_t total = 0;
        for (const auto& transfer : transfers) {
            const auto size = static_cast<std::int64_t>(transfer.second);
            // Transfers of 128 and then 700 bytes give 1, 64, 127 and 128, followed by 129, 478,
            // 827 and 828.
            points.insert({total + 1, total + size / 2, total + size - 1, total + size});
            total += size;
        }
        std::vector<std::int64_t> result;
        for (std::int64_t point : points) {
            // A transfer of zero bytes yields points one below and one above the running total,
            // which can fall outside the range; at the very start that would be -1.
            if (point >= 0 && point <= total)
                result.push_back(point);
        }
        // The set is ordered, so the last point is the total of all transfers; the tests count on
        // this when they use points.back().
        return result;
    }
};

TEST_P(FaultSweep, FailEachCallInTurn)
{
    // The number of calls need not be known. If a clean run makes 40, calls 1 to 40 fail in turn,
    // and run 41 meets no fault and ends the loop.
    for (long call = 1;; ++call) {
        FaultyFileServices faults;
        faults.failCall(call);
        SCOPED_TRACE("failing call " + std::to_string(call));
        GetParam()(faults, [&] { return faults.faulted(); });
        // Also stops at the first run with a failed check, so the report is about one call and not
        // a long series.
        if (::testing::Test::HasFailure() || !faults.faulted())
            break;
        ASSERT_LT(call, 10000) << "the run never completes";
    }
}

TEST_P(FaultSweep, CutEachWriteShort)
{
    CountingFileServices counting;
    // A clean run first, to record the transfers from which the cut points are taken. Its callback
    // reports no fault, so the scenario must also complete in full.
    GetParam()(counting, [] { return false; });
    const std::vector<std::int64_t> points = cutPoints(counting.writes());
    for (std::int64_t after : points) {
        FaultyFileServices faults;
        faults.shortWriteAfter(after);
        SCOPED_TRACE("writes cut after " + std::to_string(after) + " bytes");
        GetParam()(faults, [&] { return faults.faulted(); });
        // The last point is all that a clean run writes, so that cut never takes effect, while
        // every smaller one must. Without this check a run could pass because its fault was never
        // delivered.
        EXPECT_EQ(faults.faulted(), after != points.back());
        if (::testing::Test::HasFailure())
            break;
    }
}

TEST_P(FaultSweep, CutEachReadShort)
{
    CountingFileServices counting;
    GetParam()(counting, [] { return false; });
    const std::vector<std::int64_t> points = cutPoints(counting.reads());
    for (std::int64_t after : points) {
        // New for every point, so that the count of bytes read starts again at zero.
        FaultyFileServices faults;
        faults.shortReadAfter(after);
        SCOPED_TRACE("reads cut after " + std::to_string(after) + " bytes");
        GetParam()(faults, [&] { return faults.faulted(); });
        // As with the writes, only a limit equal to the clean run's total may go unnoticed.
        EXPECT_EQ(faults.faulted(), after != points.back());
        if (::testing::Test::HasFailure())
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, FaultSweep, ::testing::Values(&buildAlbum, &extractAlbum),
                         [](const ::testing::TestParamInfo<Run>& info) {
                             // Gives the instances readable names; by default gtest would number
                             // them 0 and 1.
                             return info.param == &buildAlbum ? std::string("Build") : std::string("Extract");
                         });

}  // namespace
}  // namespace kestrova::testing
