// create under a file-service layer that fails: whatever call fails, the
// older album survives byte for byte and no draft is left behind; a run that
// reports success has written the whole album.
#include <gtest/gtest.h>

#include "album/album_reader.h"
#include "cli/command_table.h"
#include "support/store_calls.h"
#include "support/album_bytes.h"
#include "support/faulty_file_services.h"
#include "support/scratch_dir.h"

namespace kestrova::testing {
namespace {

using cli::ExitStatus;

class CreateUnderFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeFile(folder.file("KEEP.ALB"), oldAlbum);
        writeFile(folder.file("A.GIF"), photoA);
        writeFile(folder.file("B.GIF"), photoB);
        // Taken once the three files are in place, so that a leftover draft shows as an additional
        // name.
        namesBefore = folder.names();
    }

    // Runs create with the fault set up by arrange; false once a run went
    // through with no fault striking.
    bool createStruckBy(void (*arrange)(FaultyFileServices&, long), long fault)
    {
        FaultyFileServices faulty;
        arrange(faulty, fault);
        ExitStatus status;
        {
            // The handler runs in this process, not in a child, because the faulty layer has to be
            // installed where create calls it. Both guards end with this block, so the checks
            // below read the folder without faults.
            WorkingDirectory here(folder.path());
            platform::ScopedFileServices scoped(faulty);
            ::testing::internal::CaptureStderr();
            status = cli::commandNamed("create")->handler({.album = "KEEP.ALB", .photos = {"A.GIF", "B.GIF"}});
            ::testing::internal::GetCapturedStderr();
        }
        SCOPED_TRACE("fault at " + std::to_string(fault));
        EXPECT_EQ(folder.names(), namesBefore) << "a draft was left behind";
        // A fault need not make create fail. If it reports success in spite of one, the new album
        // must be whole; if it fails, the old one must be untouched and a fault must have been the
        // cause.
        if (status == ExitStatus::success) {
            expectBothPhotosStored();
        } else {
            EXPECT_EQ(readFile(folder.file("KEEP.ALB")), oldAlbum);
            EXPECT_TRUE(faulty.faulted()) << "create failed with no fault";
        }
        return faulty.faulted();
    }

    void expectBothPhotosStored()
    {
        const int album = album::openAlbum(folder.file("KEEP.ALB"), album::AlbumAccess::readOnly).album.release();
        ASSERT_GE(album, 0);
        std::uint16_t count = 0;
        const std::optional<album::AlbumDirectory> directory = readDirectory(album, count);
        EXPECT_EQ(count, 2);
        if (directory) {
            EXPECT_EQ(directory->entry(0).name(), "A.GIF");
            EXPECT_EQ(directory->entry(1).name(), "B.GIF");
            for (std::size_t i = 0; i < directory->count(); ++i)
                EXPECT_EQ((album::verifyPhoto(album, directory->entry(i)) == album::StoreFault::none ? 1 : -1), 1);
        }
        album::closeAlbum(album);
        // Put the older album back for the next run.
        writeFile(folder.file("KEEP.ALB"), oldAlbum);
    }

    ScratchDir folder;
    const Bytes oldAlbum = craftAlbum({{"OLD.GIF", randomBytes(3000, 31)}});
    const Bytes photoA = randomBytes(40000, 32);
    const Bytes photoB = randomBytes(700, 33);
    std::vector<std::string> namesBefore;
};

TEST_F(CreateUnderFaults, EveryFailingCallLeavesTheOlderAlbum)
{
    // Fails call 1, then call 2, and so on, until a run ends without reaching the call that was to
    // fail. call passes 10 only after ten struck runs, so a layer that was never used cannot pass
    // for a finished sweep.
    long call = 1;
    while (createStruckBy([](FaultyFileServices& faulty, long n) { faulty.failCall(n); }, call))
        ++call;
    EXPECT_GT(call, 10) << "the sweep should have passed through many calls";
}

TEST_F(CreateUnderFaults, EveryShortWriteAndShortReadLeavesTheOlderAlbum)
{
    // The unary + turns each lambda into a plain function pointer; as closures the two would have
    // different types and could not share one list.
    for (auto arrange : {+[](FaultyFileServices& faulty, long k) { faulty.shortWriteAfter(k); },
                         +[](FaultyFileServices& faulty, long k) { faulty.shortReadAfter(k); }}) {
        long bytes = 0;
        while (createStruckBy(arrange, bytes))
            bytes += 1999;
        // The steps run 0, 1999, 3998 and so on; the first above 40000 is 41979, after 21 struck
        // runs, so the faults have reached past the length of photoA.
        EXPECT_GT(bytes, 40000);
    }
}

}  // namespace
}  // namespace kestrova::testing
