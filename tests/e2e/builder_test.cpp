// kestrova build, the real binary in tmux: the builder dialog driven by keys
// and SGR mouse clicks, the album it writes read back with kestrova-album,
// and the demo's round trip from the sample photos to a second folder.
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/command_runner.h"
#include "photo_stamps.h"
#include "program_pane.h"
#include "support/album_bytes.h"

namespace kestrova::testing {
namespace {

// Drives the builder dialog as a user would, then judges it by the screen, the exit status and the
// files left in the folder. A test fills its scratch folder first, because the dialog lists what
// is there when it starts, and then opens a pane on it. After a key or click it waits for the
// visible result before it sends input that depends on it. Albums that get built are checked by
// separate runs: one by kestrova-album, the demo's by extracting it in another folder.
const std::string builderTitle = " Photo Album Builder ";

// Distinct first letters, so the list order is plain alphabetical order:
// ALPHA BRAVO CHARLIE DELTA in the first row, ECHO FOXTROT in the second.
std::vector<StampedPhoto> sixPhotos()
{
    // The sizes run from 5 bytes to 70000, more than 16 bits can count. The seconds are even
    // because a stored stamp holds them halved, so each date survives the round trip exactly.
    return {
        {"ALPHA.GIF", randomBytes(1000, 1), {2019, 3, 1, 9, 15, 20}},
        {"BRAVO.GIF", randomBytes(5, 2), {2020, 4, 2, 10, 16, 22}},
        {"CHARLIE.GIF", randomBytes(3000, 3), {2021, 5, 3, 11, 17, 24}},
        {"DELTA.GIF", randomBytes(70000, 4), {2022, 6, 4, 12, 18, 26}},
        {"ECHO.GIF", randomBytes(10, 5), {2023, 7, 5, 13, 19, 28}},
        {"FOXTROT.GIF", randomBytes(2048, 6), {2024, 8, 6, 14, 20, 30}},
    };
}

// A line of `kestrova-album list`.
std::string listingLine(const std::string& name, const Bytes& data, std::time_t when)
{
    char checksum[16];
    std::snprintf(checksum, sizeof checksum, "%08x", plainSum(data));
    return name + "\t" + std::to_string(data.size()) + "\t" + listedStamp(when) + "\t" + checksum + "\n";
}

std::string sizeLine(std::size_t photoBytes)
{
    // The division rounds up to whole K. With nothing marked, (128 + 0 + 1023) / 1024 gives 1, so
    // even an empty selection reads 1k, padded to five places.
    char text[64];
    std::snprintf(text, sizeof text, "Album filesize: %5zuk", (128 + photoBytes + 1023) / 1024);
    return text;
}

// Where a mark list puts the text cursor: on the mark, "[X]  " before the name.
ScreenSpot markOf(ScreenSpot name) { return {name.row, name.column - 4}; }

class RealBuilder : public PaneTest {
protected:
    void writePhotos(const std::vector<StampedPhoto>& photos)
    {
        for (const StampedPhoto& photo : photos) {
            writeFile(folder_.file(photo.name), photo.data);
            // Set after the write, which would otherwise leave the current time on the file.
            setModificationTime(folder_.file(photo.name), photo.stamp.when());
        }
    }

    // Quoted because the pane hands the line to a shell, where a space in the path would split it.
    static std::string builder() { return quoted(kestrovaProgram) + " build"; }

    // Clicks a photo's name and waits for its column's cursor to stand there.
    static ::testing::AssertionResult clickPhoto(ProgramPane& pane, const std::string& name)
    {
        const ScreenSpot spot = pane.find(name);
        if (!spot.found())
            return ::testing::AssertionFailure() << name << " is not on the screen";
        pane.click(spot);
        // Waiting here makes sure a following Space marks this photo and not the one the cursor
        // stood on before. The result is returned rather than asserted, so that the caller's
        // ASSERT_TRUE can end the test itself.
        if (!pane.cursorAt(markOf(spot)))
            return ::testing::AssertionFailure() << "the cursor did not go to " << name;
        return ::testing::AssertionSuccess();
    }
};

TEST_F(RealBuilder, BuildsTheMarkedPhotosInListOrderAndTheAlbumReadsBack)
{
    const std::vector<StampedPhoto> photos = sixPhotos();
    writePhotos(photos);
    ProgramPane pane(folder_.path(), builder());
    // The size row doubles as the sign that the dialog is up and ready for keys.
    ASSERT_TRUE(pane.shows(sizeLine(0)));

    pane.keys({"trip"});
    // Typed in lower case, the name shows in capitals, and the album file is named the same way.
    ASSERT_TRUE(pane.shows("Album filename: TRIP"));
    pane.keys({"Tab"});
    ASSERT_TRUE(pane.shows("Mark List with Spacebar"));
    pane.keys({"Space"});
    ASSERT_TRUE(pane.shows("[X]  ALPHA.GIF"));

    // A click moves the cursor and leaves the mark; Space then marks.
    ASSERT_TRUE(clickPhoto(pane, "FOXTROT.GIF"));
    EXPECT_TRUE(pane.find("[ ]  FOXTROT.GIF").found());
    pane.keys({"Space"});
    ASSERT_TRUE(pane.shows("[X]  FOXTROT.GIF"));
    // A click on a photo already marked must not clear it, just as the click on FOXTROT did not
    // set one.
    ASSERT_TRUE(clickPhoto(pane, "ALPHA.GIF"));
    EXPECT_TRUE(pane.find("[X]  ALPHA.GIF").found());
    ASSERT_TRUE(clickPhoto(pane, "DELTA.GIF"));
    pane.keys({"Space"});
    ASSERT_TRUE(pane.shows("[X]  DELTA.GIF"));
    // 73048 photo bytes: (128 + 73048 + 1023) / 1024 = 72, so the row reads 72k.
    EXPECT_TRUE(pane.shows(sizeLine(1000 + 70000 + 2048)));
    for (const char* unmarked : {"[ ]  BRAVO.GIF", "[ ]  CHARLIE.GIF", "[ ]  ECHO.GIF"})
        EXPECT_TRUE(pane.find(unmarked).found()) << unmarked;

    pane.keys({"M-b"});
    ASSERT_TRUE(pane.endsWith({"Album file 'TRIP.ALB' built!"}, 0));
    // The album is the one new name, so no work file is left behind.
    EXPECT_EQ(folder_.names(), (std::vector<std::string>{"ALPHA.GIF", "BRAVO.GIF", "CHARLIE.GIF", "DELTA.GIF",
                                                         "ECHO.GIF", "FOXTROT.GIF", "TRIP.ALB"}));

    const CommandOutcome listed = runAlbumCommand({"list", folder_.file("TRIP.ALB")}, folder_.path());
    EXPECT_EQ(listed.exitStatus, 0) << listed.err;
    std::string expected;
    // The photos were marked in the order ALPHA, FOXTROT, DELTA; the album must hold them in list
    // order, which is 0, 3, 5.
    for (const std::size_t index : {0, 3, 5})
        expected += listingLine(photos[index].name, photos[index].data, photos[index].stamp.when());
    EXPECT_EQ(listed.out, expected);
    const CommandOutcome tested = runAlbumCommand({"test", folder_.file("TRIP.ALB")}, folder_.path());
    EXPECT_EQ(tested.exitStatus, 0);
    EXPECT_EQ(tested.err, "");
}

TEST_F(RealBuilder, BuildWithoutANameShowsTheBoxAndKeepsTheDialog)
{
    writePhotos(sixPhotos());
    const std::vector<std::string> before = folder_.names();
    ProgramPane pane(folder_.path(), builder());
    ASSERT_TRUE(pane.shows(builderTitle));
    // Tab skips the name field without filling it, so a photo is marked while the album still has
    // no name.
    pane.keys({"Tab", "Space"});
    ASSERT_TRUE(pane.shows("[X]  ALPHA.GIF"));

    pane.keys({"M-b"});
    const std::string box = "An ALBUM filename must be specified before a BUILDING!";
    ASSERT_TRUE(pane.shows(box));
    EXPECT_TRUE(pane.drawnIn(pane.find(box), box.size(), 0x30)) << "not black on cyan";
    pane.keys({"Enter"});
    ASSERT_TRUE(pane.hides(box));
    EXPECT_TRUE(pane.find(builderTitle).found());
    EXPECT_TRUE(pane.shows("[X]  ALPHA.GIF"));
    // Back in the album name field, on its first character.
    EXPECT_TRUE(pane.shows("Enter file name"));
    const ScreenSpot label = pane.find("Album filename:");
    // "Album filename: " is 16 characters long with its space, so this is the first cell of the
    // field.
    EXPECT_TRUE(pane.cursorAt({label.row, label.column + 16}));

    // Marks are no changes to abandon: Esc leaves at once.
    pane.keys({"Escape"});
    EXPECT_TRUE(pane.endsWith({}, 0));
    EXPECT_EQ(folder_.names(), before);
}

TEST_F(RealBuilder, EscOrCancelAfterTypingAsksBeforeAbandoning)
{
    writePhotos(sixPhotos());
    const std::vector<std::string> before = folder_.names();
    ProgramPane pane(folder_.path(), builder());
    ASSERT_TRUE(pane.shows(builderTitle));
    pane.keys({"abc"});
    ASSERT_TRUE(pane.shows("Album filename: ABC"));

    const std::string question = "Abandon changes made?";
    pane.keys({"Escape"});
    ASSERT_TRUE(pane.shows(question));
    EXPECT_TRUE(pane.find(" Warning ").found());
    EXPECT_TRUE(pane.drawnIn(pane.find(question), question.size(), 0x30)) << "not black on cyan";
    // Declining must keep both the dialog and the typed name.
    pane.keys({"n"});
    ASSERT_TRUE(pane.hides(question));
    EXPECT_TRUE(pane.find(builderTitle).found());
    EXPECT_TRUE(pane.find("Album filename: ABC").found());

    // A click on Cancel acts as Alt+C, which asks as Esc does.
    const ScreenSpot cancel = pane.find("Cancel ");
    ASSERT_TRUE(cancel.found());
    pane.click(cancel);
    ASSERT_TRUE(pane.shows(question));
    pane.keys({"y"});
    EXPECT_TRUE(pane.endsWith({}, 0));
    // Abandoning leaves the folder as it was, with no ABC.ALB.
    EXPECT_EQ(folder_.names(), before);
}

TEST_F(RealBuilder, NoGifFilesEndsAtOnce)
{
    // Neither file counts as a photo: one has another extension, the other matches *.GIF but
    // starts with a dot.
    writeFile(folder_.file("README.TXT"), textBytes("no photos here"));
    writeFile(folder_.file(".HIDDEN.GIF"), textBytes("a dot file is no photo"));
    ProgramPane pane(folder_.path(), builder());
    EXPECT_TRUE(pane.endsWith({"No *.GIF files in the current directory!"}, 255));
}

TEST_F(RealBuilder, FortyEightPhotosAndTheSizeRowAllFitOnTheScreen)
{
    std::vector<StampedPhoto> photos;
    for (int i = 0; i < 48; ++i) {
        char name[16];
        // Two digits keep alphabetical order the same as numeric order, so P47 comes last in the
        // list.
        std::snprintf(name, sizeof name, "P%02d.GIF", i);
        // The last photo is larger so that marking it moves the size row: 2000 bytes give 3k,
        // while 10 bytes would still round to the 1k of an empty selection.
        photos.push_back({name, randomBytes(i == 47 ? 2000 : 10, 100 + i), {2025, 1, 1, 0, 0, 0}});
    }
    writePhotos(photos);
    ProgramPane pane(folder_.path(), builder());
    ASSERT_TRUE(pane.shows("Enter file name"));
    for (const StampedPhoto& photo : photos)
        EXPECT_TRUE(pane.find("[ ]  " + photo.name).found()) << photo.name;
    const ScreenSpot size = pane.find(sizeLine(0));
    ASSERT_TRUE(size.found());
    EXPECT_GT(size.row, pane.find("P47.GIF").row);
    // Rows count from 0 on a 25-row screen, so a size row above row 24 leaves at least one row for
    // the frame below it.
    EXPECT_LT(size.row, 24) << "the frame's bottom is off the screen";

    // The last photo, on the lowest row, answers the mouse too.
    ASSERT_TRUE(clickPhoto(pane, "P47.GIF"));
    pane.keys({"Space"});
    EXPECT_TRUE(pane.shows("[X]  P47.GIF"));
    EXPECT_TRUE(pane.shows(sizeLine(2000)));
    pane.keys({"Escape"});
    EXPECT_TRUE(pane.endsWith({}, 0));
}

// What `make demo` does, then the album taken to another folder and
// extracted there.
TEST_F(RealBuilder, TheDemoAlbumOfSamplePhotosExtractsElsewhere)
{
    // The folder starts empty; && starts the builder only once the sample photos have been written
    // without error.
    ProgramPane pane(folder_.path(), quoted(samplePhotosProgram) + " . && " + builder());
    ASSERT_TRUE(pane.shows("Enter file name"));
    // Taken before the build, so it holds just the samples and not DEMO.ALB.
    const std::vector<std::string> samples = folder_.names();
    ASSERT_EQ(samples.size(), 12u);
    for (const std::string& name : samples)
        EXPECT_TRUE(pane.find("[ ]  " + name).found()) << name;

    // Space marks AURORA, the first photo of the first column; Up from there wraps round to the
    // column's last, ORCHARD.
    pane.keys({"demo", "Tab", "Space", "Up", "Space"});
    ASSERT_TRUE(pane.shows("[X]  ORCHARD.GIF"));
    pane.keys({"Tab", "Space"});
    ASSERT_TRUE(pane.shows("[X]  BRIDGE.GIF"));
    // Two Tabs pass over the third column to the fourth, where Space takes DUNES and the wrap
    // takes VILLAGE.
    pane.keys({"Tab", "Tab", "Space", "Up", "Space"});
    ASSERT_TRUE(pane.shows("[X]  VILLAGE.GIF"));
    const std::vector<std::string> marked = {"AURORA.GIF", "BRIDGE.GIF", "DUNES.GIF", "ORCHARD.GIF", "VILLAGE.GIF"};
    for (const std::string& name : marked)
        EXPECT_TRUE(pane.find("[X]  " + name).found()) << name;

    // A click on Build acts as Alt+B.
    const ScreenSpot build = pane.find("Build ");
    ASSERT_TRUE(build.found());
    pane.click(build);
    ASSERT_TRUE(pane.endsWith({"Album file 'DEMO.ALB' built!"}, 0));

    ScratchDir elsewhere;
    // Only the album is copied, so any photo found there must have come out of it.
    writeFile(elsewhere.file("DEMO.ALB"), readFile(folder_.file("DEMO.ALB")));
    ProgramPane extraction(elsewhere.path(), quoted(kestrovaProgram));
    EXPECT_TRUE(extraction.endsWith({"Thank you for supporting Brimwell Software, Inc."}, 255));
    std::vector<std::string> expectedNames = marked;
    expectedNames.push_back("DEMO.ALB");
    // The folder's names come back sorted, which puts DEMO.ALB between BRIDGE.GIF and DUNES.GIF.
    std::sort(expectedNames.begin(), expectedNames.end());
    EXPECT_EQ(elsewhere.names(), expectedNames);
    for (const std::string& name : marked) {
        SCOPED_TRACE(name);
        EXPECT_EQ(readFile(elsewhere.file(name)), readFile(folder_.file(name)));
        // A source time with an odd second comes back one second earlier: 31 is stored as 15 and
        // returns as 30.
        EXPECT_EQ(modificationTime(elsewhere.file(name)), storedTime(modificationTime(folder_.file(name))));
    }
}

}  // namespace
}  // namespace kestrova::testing
