// The power is cut at every call that changes the disk in turn, and the
// machine comes back with only what had reached it: whatever the store was
// replacing must then be the old file or the new one, whole.
#include <gtest/gtest.h>

#include <functional>

#include "album/album_draft.h"
#include "album/album_reader.h"
#include "album/album_writer.h"
#include "album_expectations.h"
#include "support/album_bytes.h"
#include "support/memory_file_services.h"

namespace kestrova::testing {
namespace {

using namespace kestrova::album;
using platform::DosStamp;

// One way for the machine to come back: what became of folder changes and of file bytes that had
// not been flushed. The label only names the reboot in a failure's trace.
struct Reboot {
    NamesSurvive names;
    UnflushedBytes bytes;
    const char* label;
};

// Both choices are crossed because each catches a different mistake. Keeping the names but losing
// the bytes exposes a file that took its name before its data was flushed; going back to the last
// flushed names exposes a store that called itself finished without flushing the folder.
const Reboot reboots[] = {
    {NamesSurvive::asAtTheCut, UnflushedBytes::lost, "names as at the cut, unflushed bytes lost"},
    {NamesSurvive::asAtTheCut, UnflushedBytes::garbage, "names as at the cut, unflushed bytes garbage"},
    {NamesSurvive::asLastFlushed, UnflushedBytes::lost, "names as last flushed, unflushed bytes lost"},
    {NamesSurvive::asLastFlushed, UnflushedBytes::garbage, "names as last flushed, unflushed bytes garbage"},
};

// The prefix has 10 characters and the ending 5, so a size above 15 asks for at least one
// character between them: ".kestrova-7.part" passes and ".kestrova-.part" does not. The size is
// tested before compare, which would throw if a short name made size() - 5 wrap round.
bool isHiddenTemporary(const std::string& name)
{
    return name.rfind(".kestrova-", 0) == 0 && name.size() > 15 && name.compare(name.size() - 5, 5, ".part") == 0;
}

DosStamp stampOf(const CraftedPhoto& photo) { return {photo.date, photo.time}; }

// The steps get a fresh MemoryFileServices for every cut and reboot, so none may rely on what an
// earlier round left. run takes no disk because the code under test finds it through the scoped
// services, and it has to get through calls that fail once the power is gone.
struct Scenario {
    std::function<void(MemoryFileServices&)> setUp;  // on a settled disk
    std::function<void()> run;                       // with the layer in place
    // After the reboot; completed when the power held through the whole run.
    std::function<void(MemoryFileServices&, NamesSurvive, bool completed)> check;
};

// Counts the cut points of a clean run, then cuts the power at each of them
// and one past the last (the run completes), on a file system with unnamed
// files and on one without, and reboots every way.
void sweepPowerCuts(const Scenario& scenario)
{
    // The old files are laid down and settled before the cut is armed, so the cut falls within run
    // and not in the preparation. The services are in place only until the lambda returns; check
    // then looks at the disk directly.
    const auto runOn = [&](MemoryFileServices& files, bool unnamedFiles, long cutAt) {
        scenario.setUp(files);
        files.settle();
        files.refuseUnnamedFiles(!unnamedFiles);
        files.cutPowerAt(cutAt);
        platform::ScopedFileServices inPlace(files);
        scenario.run();
    };
    for (const bool unnamedFiles : {true, false}) {
        SCOPED_TRACE(unnamedFiles ? "with unnamed files" : "without unnamed files");
        long total = 0;
        {
            // This run has no cut and only counts. Its total fits the later runs only while run
            // makes the same changes in the same order each time.
            MemoryFileServices clean;
            runOn(clean, unnamedFiles, 0);
            total = clean.cutPoints();
        }
        // With no cut points the sweep would pass after trying nothing but complete runs.
        ASSERT_GT(total, 0);
        // With a total of 12, points 1 to 12 cut the power and 13 lets the run complete. Each
        // point is run again for each of the four reboots, which makes 52 runs per kind of file
        // system.
        for (long point = 1; point <= total + 1; ++point) {
            for (const Reboot& reboot : reboots) {
                SCOPED_TRACE("power cut at change " + std::to_string(point) + " of " + std::to_string(total) + ", " +
                             reboot.label);
                MemoryFileServices files;
                runOn(files, unnamedFiles, point);
                EXPECT_EQ(files.powerIsCut(), point <= total);
                // Handles have to be given back on the failure paths too, since most of these runs
                // are cut short.
                EXPECT_EQ(files.openHandles(), 0u) << "every handle is closed";
                files.rebootAfterPowerCut(reboot.names, reboot.bytes);
                scenario.check(files, reboot.names, point > total);
                // A fatal assertion inside check leaves only that lambda, so the sweep looks for
                // failures itself. Stopping at the first keeps one fault from being reported at
                // every later point.
                if (::testing::Test::HasFailure())
                    return;
            }
        }
    }
}

TEST(PowerLoss, ReplacingAnAlbumLeavesTheOldOneOrTheNewOneWhole)
{
    const std::vector<CraftedPhoto> oldPhotos{{"OLD.GIF", randomBytes(300, 31), 0x4A21, 0x5000}};
    // The first needs more than one chunk of the copy buffer.
    const std::vector<CraftedPhoto> newPhotos{{"A.GIF", randomBytes(300000, 32), 0x576E, 0xB1AA},
                                              {"B.GIF", randomBytes(900, 33), 0x5A2C, 0x0421}};
    const Bytes oldAlbum = craftAlbum(oldPhotos);

    Scenario scenario;
    // The album's 0640 differs from the photos' 0644, so check can tell that a replacement took
    // over the permissions of the album it replaced.
    scenario.setUp = [&](MemoryFileServices& files) {
        files.makeFolder("/albums");
        files.changeDirectory("/albums");
        files.makeFile("OLD.ALB", oldAlbum, 0640);
        for (const CraftedPhoto& photo : newPhotos)
            files.makeFile(photo.name, photo.data, 0644, stampOf(photo));
    };
    // Nothing is asserted here, because under a cut any step may fail. A failed append gives the
    // draft up instead of finishing it, so an album short of a photo never takes the name.
    scenario.run = [&] {
        DraftStart start = startAlbumDraft("OLD.ALB");
        if (!start.draft)
            return;
        for (const CraftedPhoto& photo : newPhotos) {
            if (appendPhoto(start.draft->album, photo.name) != StoreFault::none) {
                discardAlbumDraft(*start.draft);
                return;
            }
        }
        finishAlbumDraft(*start.draft);
    };
    scenario.check = [&](MemoryFileServices& files, NamesSurvive, bool completed) {
        const std::optional<Bytes> album = files.bytesOf("/albums/OLD.ALB");
        ASSERT_TRUE(album) << "OLD.ALB is gone";
        const bool isOld = *album == oldAlbum;
        const bool isNew = *album == craftedLike(*album, newPhotos);
        EXPECT_TRUE(isOld || isNew) << "OLD.ALB holds " << album->size() << " bytes of neither album";
        EXPECT_EQ(files.statusOfPath("/albums/OLD.ALB")->permissions, 0640u);
        const std::vector<std::string> names = files.namesIn("/albums");
        // This holds for every reboot, even with names as last flushed, so finishing a draft has
        // to flush the folder as well. The exact list also shows that a complete run leaves no
        // temporary behind.
        if (completed) {
            EXPECT_TRUE(isNew) << "a finished album is on the disk, folder and all";
            EXPECT_EQ(names, (std::vector<std::string>{"A.GIF", "B.GIF", "OLD.ALB"}));
        }
        // After a cut nothing gets to clean up, so a hidden temporary may stay, but no half-made
        // file under a visible name.
        for (const std::string& name : names) {
            EXPECT_TRUE(name == "A.GIF" || name == "B.GIF" || name == "OLD.ALB" || isHiddenTemporary(name))
                << name << " was left in the folder";
        }
    };
    sweepPowerCuts(scenario);
}

TEST(PowerLoss, ExtractingOverOlderFilesLeavesEachOldOrNewWhole)
{
    // TWO.GIF and THREE.GIF have older files of their names; ONE.GIF is new.
    const std::vector<CraftedPhoto> photos{{"ONE.GIF", randomBytes(700, 41), 0x5A2C, 0x6B50},
                                           {"TWO.GIF", randomBytes(20000, 42), 0x576E, 0xB1AA},
                                           {"THREE.GIF", randomBytes(5, 43), 0x0021, 0x0000}};
    // The photo is held by reference, so the photos vector must outlive the olders and never be
    // resized.
    struct Older {
        const CraftedPhoto& photo;
        Bytes bytes;
        std::uint32_t permissions;
    };
    // The older files differ from the new ones in length both ways: TWO.GIF grows from 16 bytes to
    // 20000 and THREE.GIF shrinks to 5. Writing over either in place would show as a mixture.
    const Older olders[] = {{photos[1], textBytes("an older TWO.GIF"), 0644},
                            {photos[2], textBytes("an older THREE.GIF, for its owner alone"), 0600}};
    const DosStamp olderStamp{0x4A21, 0x5000};
    const Bytes albumBytes = craftAlbum(photos);

    Scenario scenario;
    scenario.setUp = [&](MemoryFileServices& files) {
        files.makeFolder("/photos/out");
        files.changeDirectory("/photos");
        files.makeFile("E.ALB", albumBytes, 0444);
        for (const Older& older : olders)
            files.makeFile("out/" + older.photo.name, older.bytes, older.permissions, olderStamp);
    };
    scenario.run = [&] {
        // The handle is released from its holder, so closeAlbum below is what closes it.
        const platform::FileHandle album = openAlbum("E.ALB", AlbumAccess::readOnly).album.release();
        ASSERT_GE(album, 0) << "opening writes nothing, so no cut stops it";
        platform::FileHolder out(platform::fileServices().openFolder("out"));
        const DirectoryRead read = readAlbumDirectory(album);
        // The results are ignored and the loop goes on after a failure, as later photos must do no
        // harm either. An unreadable directory extracts nothing but still reaches closeAlbum.
        for (std::size_t i = 0; read.directory && i < read.directory->count(); ++i)
            extractPhoto(album, read.directory->entry(i), out.get());
        closeAlbum(album);
    };
    scenario.check = [&](MemoryFileServices& files, NamesSurvive names, bool completed) {
        for (const Older& older : olders) {
            const std::string path = "/photos/out/" + older.photo.name;
            SCOPED_TRACE(path);
            const std::optional<Bytes> bytes = files.bytesOf(path);
            ASSERT_TRUE(bytes) << "the older file's name is never lost";
            const bool isOld = *bytes == older.bytes;
            const bool isNew = *bytes == older.photo.data;
            EXPECT_TRUE(isOld || isNew) << bytes->size() << " bytes of neither file";
            EXPECT_EQ(files.statusOfPath(path)->permissions, older.permissions);
            // Bytes and stamp have to change together: new bytes with the older stamp fail, and so
            // do old bytes with the new one.
            EXPECT_EQ(files.stampOf(path), isNew ? stampOf(older.photo) : olderStamp);
            // Unlike a finished album, an extraction is not held to having flushed its folder, so
            // going back to the last flushed names may bring the older file back.
            if (completed && names == NamesSurvive::asAtTheCut) {
                EXPECT_TRUE(isNew) << "a finished extraction replaced it";
            }
        }
        // ONE.GIF may be present or absent and its bytes are not checked, because it replaces
        // nothing that could be lost.
        for (const std::string& name : files.namesIn("/photos/out")) {
            EXPECT_TRUE(name == "ONE.GIF" || name == "TWO.GIF" || name == "THREE.GIF" || isHiddenTemporary(name))
                << name << " was left in the folder";
        }
        EXPECT_EQ(files.bytesOf("/photos/E.ALB"), albumBytes);
    };
    sweepPowerCuts(scenario);
}

}  // namespace
}  // namespace kestrova::testing
