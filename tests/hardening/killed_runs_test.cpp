// SIGKILL, which no handler sees, at random points of kestrova-album create
// and extract, several times over: the album is the old one or the new one
// whole, never a damaged one; a photo is the old file or the new one whole;
// and the hidden temporaries such a kill leaves behind are never taken for
// an album or a photo by kestrova afterwards. (A photo being extracted has no
// name at all until it is whole, where the file system allows: a kill then
// leaves nothing of it.)
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <thread>

#include "build_checks.h"
#include "support/command_runner.h"
#include "hardening_support.h"
#include "headless_program.h"
#include "platform/dos_stamp.h"
#include "platform/pc_keys.h"
#include "support/album_bytes.h"
#include "support/scratch_dir.h"

namespace kestrova::testing {
namespace {

using Clock = std::chrono::steady_clock;

const std::vector<std::string> photoNames = {"A.GIF", "B.GIF", "C.GIF", "D.GIF", "E.GIF"};
constexpr std::size_t photoLength = 4 * mebibyte;
constexpr int runs = 10;
// The first runs are killed when a copy is known to be under way, so that
// some temporaries are surely left behind; the others after a random delay.
constexpr int midCopyRuns = 3;

constexpr std::time_t photoTime = 1700000000;  // 2023-11-14
const platform::DosStamp photoStamp = platform::stampFromTime(photoTime);

Bytes newPhoto(std::size_t index) { return randomBytes(photoLength, static_cast<std::uint32_t>(100 + index)); }
Bytes oldPhoto(std::size_t index) { return randomBytes(3000, static_cast<std::uint32_t>(200 + index)); }

// Runs kestrova-album and kills it mid-copy (a temporary past midCopyLength
// bytes) or after a random delay of up to a little more than a whole run
// takes; returns when it is gone.
void runAndKill(const std::vector<std::string>& arguments, const ScratchDir& folder, int run,
                std::int64_t midCopyLength, Clock::duration wholeRun, std::mt19937& random)
{
    // Its end is not waited for through wait(), which wants the output
    // files that a child killed at once has not made yet; the destructor
    // reaps it.
    const std::vector<std::string> leftovers = temporaryFiles(folder.names());
    RunningCommand command(arguments, folder.path());
    if (run < midCopyRuns) {
        EXPECT_TRUE(waitForCopyUnderWay(command.pid(), folder.path(), midCopyLength, leftovers))
            << "run " << run << ": no copy was seen under way";
    } else {
        const auto longest = std::chrono::duration_cast<std::chrono::microseconds>(wholeRun * 5 / 4).count();
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<long>(0, static_cast<long>(longest))(random)));
    }
    ::kill(command.pid(), SIGKILL);
}

// Every name that is not one of expected is a hidden temporary.
void expectOnlyTemporariesBeside(const ScratchDir& folder, std::vector<std::string> expected, int run)
{
    std::vector<std::string> others;
    for (const std::string& name : folder.names()) {
        if (std::find(expected.begin(), expected.end(), name) == expected.end())
            others.push_back(name);
    }
    EXPECT_EQ(temporaryFiles(others), others) << "run " << run;
}

// Whether the album at path is exactly the expected one, but for the time of
// creation in its header, which is the time it was made.
bool isTheAlbum(const std::string& path, Bytes expected)
{
    const Bytes header = fileStart(path, 128);
    if (header.size() < 128)
        return false;
    put32(expected, 14, get32(header, 14));
    return holdsExactly(path, expected);
}

// kestrova, run afterwards among the leftovers, finds only the real album
// and lists only the real photos.
void expectLeftoversIgnored(const ScratchDir& folder, const std::vector<std::string>& albumPhotos)
{
    ASSERT_FALSE(temporaryFiles(folder.names()).empty()) << "no temporary was left behind";

    const ProgramOutcome listed = runHeadlessProgram(folder.path(), {"build"}, {keys::esc});
    ASSERT_TRUE(listed.exited) << "killed by signal " << listed.status;
    ASSERT_FALSE(listed.screens.empty());
    for (const std::string& photo : photoNames)
        EXPECT_TRUE(anyScreenShows(listed, photo)) << photo;
    EXPECT_FALSE(anyScreenShows(listed, ".kestrova-"));
    EXPECT_FALSE(anyScreenShows(listed, ".part"));

    const ProgramOutcome extracted = runHeadlessProgram(folder.path(), {});
    ASSERT_TRUE(extracted.exited) << "killed by signal " << extracted.status;
    EXPECT_EQ(extracted.standardOutput, "Thank you for supporting Brimwell Software, Inc.\n");
    for (const std::string& photo : albumPhotos)
        EXPECT_TRUE(anyScreenShows(extracted, "Extracting photo '" + photo + "'...")) << photo;
    EXPECT_FALSE(anyScreenShows(extracted, "Unable to"));
}

class KilledRuns : public ::testing::Test {
protected:
    ScratchDir folder;
    const unsigned seed = std::random_device{}();
    std::mt19937 random{seed};
};

TEST_F(KilledRuns, ACreateLeavesTheOldAlbumOrTheNewOneWholeNeverADamagedOne)
{
    SCOPED_TRACE("delays from seed " + std::to_string(seed));
    std::vector<CraftedPhoto> photos;
    for (std::size_t index = 0; index < photoNames.size(); ++index) {
        const std::string path = folder.file(photoNames[index]);
        photos.push_back({photoNames[index], newPhoto(index), photoStamp.date, photoStamp.time});
        writeFile(path, photos.back().data);
        setModificationTime(path, photoTime);
    }
    const Bytes newAlbum = craftAlbum(photos);
    const Bytes oldAlbum = craftAlbum({{"OLD.GIF", randomBytes(5000, 9)}});
    std::vector<std::string> create = {"create", "KEEP.ALB"};
    create.insert(create.end(), photoNames.begin(), photoNames.end());

    std::vector<std::string> reference = create;
    reference[1] = "REFERENCE.ALB";
    const auto started = Clock::now();
    ASSERT_EQ(runAlbumCommand(reference, folder.path()).exitStatus, 0);
    const Clock::duration wholeRun = Clock::now() - started;
    ASSERT_TRUE(isTheAlbum(folder.file("REFERENCE.ALB"), newAlbum));
    std::filesystem::remove(folder.file("REFERENCE.ALB"));

    std::vector<std::string> expected = photoNames;
    expected.push_back("KEEP.ALB");
    for (int run = 0; run < runs; ++run) {
        writeFile(folder.file("KEEP.ALB"), oldAlbum);
        runAndKill(create, folder, run, 256, wholeRun, random);

        if (!holdsExactly(folder.file("KEEP.ALB"), oldAlbum)) {
            EXPECT_TRUE(isTheAlbum(folder.file("KEEP.ALB"), newAlbum)) << "run " << run << ": a damaged album";
            EXPECT_EQ(runAlbumCommand({"test", "KEEP.ALB"}, folder.path()).exitStatus, 0) << "run " << run;
        }
        expectOnlyTemporariesBeside(folder, expected, run);
    }

    writeFile(folder.file("KEEP.ALB"), oldAlbum);
    expectLeftoversIgnored(folder, {"OLD.GIF"});
}

TEST_F(KilledRuns, AnExtractionLeavesEachOlderPhotoAsItWasOrReplacedWhole)
{
    SCOPED_TRACE("delays from seed " + std::to_string(seed));
    std::vector<CraftedPhoto> photos;
    for (std::size_t index = 0; index < photoNames.size(); ++index)
        photos.push_back({photoNames[index], newPhoto(index)});
    const Bytes album = craftAlbum(photos);
    writeFile(folder.file("PHOTOS.ALB"), album);

    ScratchDir timing;
    const auto started = Clock::now();
    ASSERT_EQ(runAlbumCommand({"extract", folder.file("PHOTOS.ALB"), timing.path()}, folder.path()).exitStatus, 0);
    const Clock::duration wholeRun = Clock::now() - started;

    std::vector<std::string> expected = photoNames;
    expected.push_back("PHOTOS.ALB");
    for (int run = 0; run < runs; ++run) {
        for (std::size_t index = 0; index < photoNames.size(); ++index)
            writeFile(folder.file(photoNames[index]), oldPhoto(index));
        runAndKill({"extract", "PHOTOS.ALB"}, folder, run, 0, wholeRun, random);

        EXPECT_TRUE(holdsExactly(folder.file("PHOTOS.ALB"), album)) << "run " << run;
        for (std::size_t index = 0; index < photoNames.size(); ++index) {
            const std::string photo = folder.file(photoNames[index]);
            EXPECT_TRUE(holdsExactly(photo, oldPhoto(index)) || holdsExactly(photo, photos[index].data))
                << "run " << run << ": " << photoNames[index] << " is neither the old file nor the new one whole";
        }
        expectOnlyTemporariesBeside(folder, expected, run);
    }

    // Where a kill left no temporary (the photos had no name yet), one that a
    // kill between naming and replacing would leave stands in for it.
    if (temporaryFiles(folder.names()).empty())
        writeFile(folder.file(".kestrova-0123456789.part"), photos[0].data);
    expectLeftoversIgnored(folder, photoNames);
}

}  // namespace
}  // namespace kestrova::testing
