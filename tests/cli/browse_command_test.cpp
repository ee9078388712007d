// browse refuses an album it cannot show before anything reaches the
// terminal, with the words the other commands use.
#include <gtest/gtest.h>

#include "album_command_fixture.h"
#include "support/album_bytes.h"

namespace kestrova::testing {
namespace {

class BrowseCommand : public AlbumCommand {};

TEST_F(BrowseCommand, AnAlbumItCannotReadIsRefusedBeforeTheScreenOpens)
{
    // The header promises two entries, but only 60 of the first entry's 128 bytes follow it, so
    // the directory cannot be read to its end.
    Bytes cutShort = craftHeader(2);
    const Bytes entry = craftEntry("ONE.GIF", 10, 0, 0, 0, 128);
    cutShort.insert(cutShort.end(), entry.begin(), entry.begin() + 60);
    writeFile(folder.file("CUT.ALB"), cutShort);
    writeFile(folder.file("TEXT.ALB"), textBytes("not an album at all, but long enough to hold a header"));
    const struct {
        const char* album;
        int status;
        std::string message;
    } cases[] = {
        {"CUT.ALB", cannotOpen, "kestrova-album: 'CUT.ALB' is damaged: its header or an entry is cut short\n"},
        {"TEXT.ALB", notAnAlbum, "kestrova-album: 'TEXT.ALB' is not an album\n"},
        {"NONE.ALB", cannotOpen, "kestrova-album: cannot open 'NONE.ALB': no such file\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.album);
        const CommandOutcome outcome = run({"browse", c.album});
        EXPECT_EQ(outcome.exitStatus, c.status);
        EXPECT_EQ(outcome.err, c.message);
        // Nothing may reach standard output, not even a sequence that sets up the screen; the
        // refusal goes to standard error alone.
        EXPECT_EQ(outcome.out, "");
    }
    EXPECT_EQ(run({"browse"}).exitStatus, usageError);
    // CUT.ALB exists and would be refused as damaged if it were opened, so usageError here shows
    // that operands are counted before the album is touched.
    EXPECT_EQ(run({"browse", "CUT.ALB", "ONE.GIF"}).exitStatus, usageError);
}

}  // namespace
}  // namespace kestrova::testing
