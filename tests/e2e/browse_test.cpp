// kestrova-album browse, the real binary in tmux: at 80x25 and 80x24, on the
// terminal types and locales the builder serves, photos marked on a later
// page come out byte for byte with their dates; a failed extraction shows
// in the exit status; an interrupt gives the terminal back.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "photo_stamps.h"
#include "program_pane.h"
#include "support/album_bytes.h"
#include "support/deep_folder.h"

namespace kestrova::testing {
namespace {

const std::string title = " TRIP.ALB ";

// Sixty photos, P01.GIF to P60.GIF, each with a date of its own.
std::vector<StampedPhoto> sixtyPhotos()
{
    std::vector<StampedPhoto> photos;
    for (int k = 1; k <= 60; ++k) {
        char number[16];
        std::snprintf(number, sizeof number, "%02d", k);
        photos.push_back({std::string("P") + number + ".GIF",
                          randomBytes(200 + static_cast<std::size_t>(k), static_cast<std::uint32_t>(k)),
                          Stamp{2020, 1 + k % 12, 1 + k % 28, k % 24, k % 60, 2 * (k % 30)}});
    }
    return photos;
}

std::string browse() { return quoted(albumProgram) + " browse TRIP.ALB"; }

struct PaneCase {
    const char* name;
    int rows;
    std::string terminal;
    // On TERM=linux ncurses loads the console's mouse library, which keeps a
    // block it never frees and is unloaded when the screen closes: a leak
    // check would report it. tmux gives that library no mouse to lose.
    bool mouse = true;
};

void PrintTo(const PaneCase& given, std::ostream* out) { *out << given.name; }

class RealBrowse : public PaneTest, public ::testing::WithParamInterface<PaneCase> {};

TEST_P(RealBrowse, MarkedPhotosOnTheSecondPageComeOutWithTheirDates)
{
    const std::vector<StampedPhoto> photos = sixtyPhotos();
    writeFile(folder_.file("TRIP.ALB"), albumOf(photos));
    ProgramPane pane(folder_.path(), (GetParam().mouse ? "" : "VMOUSE=NO ") + browse(), GetParam().terminal, 80,
                     GetParam().rows);
    ASSERT_TRUE(pane.shows(title));
    EXPECT_FALSE(pane.find("press Esc to leave").found());
    EXPECT_TRUE(pane.find("Album photos:    60").found());
    EXPECT_TRUE(pane.find("P48.GIF").found());
    EXPECT_FALSE(pane.find("P49.GIF").found());
    EXPECT_TRUE(pane.find(photos[0].name + "  201 bytes  2020-02-02 01:01:02").found());

    pane.keys({"PageDown"});
    ASSERT_TRUE(pane.shows("49 to 60 of 60"));
    EXPECT_TRUE(pane.find("P49.GIF  249 bytes").found());
    pane.keys({"Space", "End", "Space"});
    ASSERT_TRUE(pane.shows("2 marked"));
    pane.keys({"M-e"});
    ASSERT_TRUE(pane.shows("2 photos written"));
    expectExtracted(folder_, photos[48]);
    expectExtracted(folder_, photos[59]);
    EXPECT_EQ(folder_.names(), (std::vector<std::string>{"P49.GIF", "P60.GIF", "TRIP.ALB"}));
    pane.keys({"Escape"});
    EXPECT_TRUE(pane.endsWith({}, 0));
}

INSTANTIATE_TEST_SUITE_P(Terminals, RealBrowse,
                         ::testing::Values(PaneCase{"xterm256At80x25", 25, colourTerminal},
                                           PaneCase{"xterm256At80x24", 24, colourTerminal},
                                           PaneCase{"xtermInLangCAt80x24", 24, "TERM=xterm LANG=C"},
                                           PaneCase{"linuxAt80x25", 25, "TERM=linux", false}),
                         [](const auto& info) { return std::string(info.param.name); });

class RealBrowseEdges : public PaneTest {};

// The second photo's checksum fails: the box names it, the view goes on, and
// the run ends with status 1.
TEST_F(RealBrowseEdges, AFailedExtractionEndsWithStatusOne)
{
    Bytes album = albumOf({{"ONE.GIF", randomBytes(300, 1), Stamp{2021, 5, 6, 7, 8, 10}},
                           {"TWO.GIF", randomBytes(300, 2), Stamp{2021, 5, 6, 7, 8, 12}}});
    album[album.size() - 10] ^= 0x01;
    writeFile(folder_.file("TRIP.ALB"), album);
    ProgramPane pane(folder_.path(), browse());
    ASSERT_TRUE(pane.shows(title));
    pane.keys({"Right", "M-e"});
    ASSERT_TRUE(pane.shows("Unable to extract photo 'TWO.GIF'! Aborting."));
    pane.keys({"Enter"});
    ASSERT_TRUE(pane.shows("0 of 1 photo written"));
    pane.keys({"Left", "M-e"});
    ASSERT_TRUE(pane.shows("1 photo written"));
    pane.keys({"Escape"});
    EXPECT_TRUE(pane.endsWith({}, 1));
    EXPECT_EQ(folder_.names(), (std::vector<std::string>{"ONE.GIF", "TRIP.ALB"}));
}

// In a folder deeper than any path can name, the album there is shown and
// its photo comes out beside it.
TEST_F(RealBrowseEdges, WorksInAFolderDeeperThanAnyPath)
{
    const DeepFolder deep;
    const std::vector<StampedPhoto> photos = {{"ONE.GIF", randomBytes(300, 1), Stamp{2021, 5, 6, 7, 8, 10}},
                                              {"TWO.GIF", randomBytes(300, 2), Stamp{2021, 5, 6, 7, 8, 12}}};
    deep.writeFile("TRIP.ALB", albumOf(photos));
    ProgramPane pane(deep.path(), browse());
    ASSERT_TRUE(pane.shows(title));
    pane.keys({"Right", "M-e"});
    ASSERT_TRUE(pane.shows("1 photo written"));
    pane.keys({"Escape"});
    EXPECT_TRUE(pane.endsWith({}, 0));
    EXPECT_EQ(deep.names(), (std::vector<std::string>{"TRIP.ALB", "TWO.GIF"}));
    EXPECT_EQ(deep.readFile("TWO.GIF"), photos[1].data);
}

// Too small a terminal shows the notice; Esc leaves as the view's own Esc
// would, with nothing written.
TEST_F(RealBrowseEdges, OnASmallTerminalTheNoticeAndEscLeave)
{
    writeFile(folder_.file("TRIP.ALB"), albumOf(sixtyPhotos()));
    ProgramPane pane(folder_.path(), browse(), colourTerminal, 70, 20);
    ASSERT_TRUE(pane.shows("press Esc to leave."));
    EXPECT_TRUE(pane.find("Kestrova needs a terminal of at least 80x25; this one is 70x20.").found());
    pane.keys({"Space", "M-e"});  // not taken: the screen cannot be seen
    pane.keys({"Escape"});
    EXPECT_TRUE(pane.endsWith({}, 0));
    EXPECT_EQ(folder_.names(), (std::vector<std::string>{"TRIP.ALB"}));
}

// Ctrl+C and Ctrl+\ end the view by their signals with the terminal given back.
TEST_F(RealBrowseEdges, AnInterruptGivesTheTerminalBack)
{
    writeFile(folder_.file("TRIP.ALB"), albumOf(sixtyPhotos()));
    // The shell says "Quit" of a process that SIGQUIT ended.
    const struct {
        const char* key;
        int status;
        std::vector<std::string> said;
    } cases[] = {{"C-c", 130, {}}, {"C-\\", 131, {"Quit"}}};
    for (const auto& [key, status, said] : cases) {
        SCOPED_TRACE(key);
        // The shell outlives the signal, as an interactive one would.
        ProgramPane pane(folder_.path(), "trap : INT QUIT; ulimit -c 0; " + browse());
        ASSERT_TRUE(pane.shows(title));
        pane.keys({key});
        EXPECT_TRUE(pane.endsWith(said, status));
    }
    EXPECT_EQ(folder_.names(), (std::vector<std::string>{"TRIP.ALB"}));
}

}  // namespace
}  // namespace kestrova::testing
