// The real programs in tmux on terminals of other sizes and types than
// 80x25 xterm: the page shown while it fits, the notice and its Esc when it
// does not, the page centred on a larger terminal, and a terminal with no
// alternate screen.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "program_pane.h"
#include "support/album_bytes.h"

namespace kestrova::testing {
namespace {

const std::string builderTitle = " Photo Album Builder ";
const std::string thankYou = "Thank you for supporting Brimwell Software, Inc.";
const std::string noticeEnd = "press Esc to leave.";

class OtherTerminals : public PaneTest {
protected:
    // Photos PHOTO01.GIF and on, of a few bytes each.
    void writePhotos(int count)
    {
        for (int k = 1; k <= count; ++k) {
            const std::string name = "PHOTO" + std::string(k < 10 ? "0" : "") + std::to_string(k) + ".GIF";
            writeFile(folder_.file(name), randomBytes(100 + static_cast<std::size_t>(k), static_cast<std::uint32_t>(k)));
        }
    }

    // An album whose second photo fails its checksum.
    void writeDamagedAlbum()
    {
        Bytes album = craftAlbum({{"ONE.GIF", randomBytes(300, 1)}, {"TWO.GIF", randomBytes(300, 2)}});
        album[album.size() - 10] ^= 0x01;
        writeFile(folder_.file("TRIP.ALB"), album);
    }

    static std::string builder() { return quoted(kestrovaProgram) + " build"; }
    static std::string extraction() { return quoted(kestrovaProgram); }
};

// On 80x24 only the page's last row is lost, and it is empty: the builder of
// twelve photos works as it does on 80x25.
TEST_F(OtherTerminals, At80x24AShortBuilderRunsAsUsual)
{
    writePhotos(12);
    ProgramPane pane(folder_.path(), builder(), colourTerminal, 80, 24);
    ASSERT_TRUE(pane.shows(builderTitle));
    EXPECT_FALSE(pane.find(noticeEnd).found());
    pane.keys({"trip", "Tab", "Space"});
    ASSERT_TRUE(pane.shows("[X]  PHOTO"));
    pane.keys({"M-b"});
    EXPECT_TRUE(pane.endsWith({"Album file 'TRIP.ALB' built!"}, 0));
}

// Forty-eight photos need the last row: the notice says what to do, and Esc
// leaves as a confirmed Cancel does, even with a name typed.
TEST_F(OtherTerminals, At80x24ALongBuilderShowsTheNoticeAndEscLeaves)
{
    writePhotos(48);
    const std::vector<std::string> before = folder_.names();
    ProgramPane pane(folder_.path(), builder(), colourTerminal, 80, 24);
    ASSERT_TRUE(pane.shows(noticeEnd));
    EXPECT_TRUE(pane.find("Kestrova needs a terminal of at least 80x25; this one is 80x24.").found());
    pane.keys({"trip", "Enter"});  // not taken: the screen cannot be seen
    pane.keys({"Escape"});
    EXPECT_TRUE(pane.endsWith({}, 0));
    EXPECT_EQ(folder_.names(), before);
}

// A damaged photo's box waits behind the notice; Esc dismisses it as the
// box's own Esc would, and the run ends with its thank-you.
TEST_F(OtherTerminals, At60x20TheWrappedNoticeLetsEscDismissTheErrorBox)
{
    writeDamagedAlbum();
    ProgramPane pane(folder_.path(), extraction(), colourTerminal, 60, 20);
    ASSERT_TRUE(pane.shows(noticeEnd));
    for (const std::string& line : pane.lines())
        EXPECT_LE(line.find_last_not_of(' ') + 1, 60u);
    pane.keys({"Escape"});
    EXPECT_TRUE(pane.endsWith({thankYou}, 255));
}

// On a larger terminal the page stands in the middle; keys and clicks work
// on it as on 80x25.
TEST_F(OtherTerminals, At120x40ThePageIsCentredAndClicksReachIt)
{
    writePhotos(6);
    ProgramPane pane(folder_.path(), builder(), colourTerminal, 120, 40);
    ASSERT_TRUE(pane.shows(builderTitle));
    const ScreenSpot title = pane.find(builderTitle);
    const ScreenSpot photo = pane.find("PHOTO06.GIF");
    ASSERT_TRUE(photo.found());
    // The dialog is centred on the page, and the page on the terminal.
    EXPECT_EQ(title.column, 20 + (80 - static_cast<int>(builderTitle.size())) / 2);
    EXPECT_GE(title.row, 7);
    pane.click(photo);
    EXPECT_TRUE(pane.cursorAt({photo.row, photo.column - 4}));
    pane.keys({"Space"});
    EXPECT_TRUE(pane.shows("[X]  PHOTO06.GIF"));
    pane.keys({"Escape"});
    EXPECT_TRUE(pane.endsWith({}, 0));
}

// The Linux console keeps no alternate screen: the last screen is cleared
// and the closing message stands at the top, as on the classic system.
TEST_F(OtherTerminals, WithoutAnAlternateScreenTheMessageStandsOnACleanScreen)
{
    writeDamagedAlbum();
    // Without the mouse: a dynamically linked ncurses would start the console's
    // mouse server client, whose one small block the leak checker reports.
    ProgramPane pane(folder_.path(), "VMOUSE=NO " + extraction(), "TERM=linux");
    ASSERT_TRUE(pane.shows("Unable to extract photo 'TWO.GIF'! Aborting."));
    pane.keys({"Enter"});
    ASSERT_TRUE(pane.shows("status=255"));
    const std::vector<std::string> lines = pane.lines();
    EXPECT_EQ(lines.at(0).substr(0, thankYou.size()), thankYou);
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("Error!"), std::string::npos) << "the box is still on the screen";
}

// In a UTF-8 locale a name shows as its characters, here and in the box of
// a failed photo; a character the PC set lacks shows as one square.
TEST_F(OtherTerminals, AUtf8NameShowsAsItsCharacters)
{
    writeFile(folder_.file("\xC3\xA9t\xC3\xA9.GIF"), randomBytes(100, 1));           // été.GIF
    writeFile(folder_.file("\xE6\x97\xA5\xE6\x9C\xAC.GIF"), randomBytes(100, 2));  // 日本.GIF
    ProgramPane pane(folder_.path(), builder());
    EXPECT_TRUE(pane.shows("[ ]  \xC3\xA9t\xC3\xA9.GIF"));
    EXPECT_TRUE(pane.shows("[ ]  \xE2\x96\xA0\xE2\x96\xA0.GIF"));
    pane.keys({"Escape"});
    EXPECT_TRUE(pane.endsWith({}, 0));
}

}  // namespace
}  // namespace kestrova::testing
