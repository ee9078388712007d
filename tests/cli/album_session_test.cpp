// An album opened for a read-only command: its header beside its entries.
#include <gtest/gtest.h>

#include "cli/album_session.h"
#include "support/album_bytes.h"
#include "support/scratch_dir.h"

namespace kestrova::testing {
namespace {

TEST(AlbumSession, OffersTheHeaderBesideTheEntries)
{
    ScratchDir folder;
    Bytes album = craftAlbum({{"ONE.GIF", textBytes("GIF89a one")}, {"TWO.GIF", textBytes("GIF89a two")}});
    constexpr std::int32_t created = 1'767'225'600;
    // Byte 14 is where the header's createdTime is read from. It is overwritten before the file is
    // written, so the check below does not rest on whatever time craftAlbum puts there.
    put32(album, 14, static_cast<std::uint32_t>(created));
    writeFile(folder.file("THE.ALB"), album);

    cli::AlbumSession session;
    ASSERT_EQ(session.open(folder.file("THE.ALB")), cli::ExitStatus::success);
    EXPECT_EQ(session.header().headerLength, 128);
    EXPECT_EQ(session.header().entryCount, 2);
    EXPECT_EQ(session.header().createdTime, created);
    // Stops the test unless there are two entries, since entries()[1] below would otherwise read
    // past the end.
    ASSERT_EQ(session.entries().size(), 2u);
    EXPECT_EQ(session.entries()[1].name(), "TWO.GIF");
}

}  // namespace
}  // namespace kestrova::testing
