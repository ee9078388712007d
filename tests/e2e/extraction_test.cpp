// kestrova without an argument, the real binary in tmux: every photo of the
// folder's album back with its date, each failure with its box or closing
// message, and the terminal given back after every run.
#include <filesystem>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "photo_stamps.h"
#include "program_pane.h"
#include "support/album_bytes.h"

namespace kestrova::testing {
namespace {

// Starts the real program in a terminal pane over a prepared folder, waits for a box or for the
// end, presses Enter where a box is shown, and then checks the closing text, the exit status and
// the folder. The status is 255 after a full extraction as well as after a failure, so the
// folder's contents have to tell the two apart. A box has to be seen before Enter is sent, as it
// holds the program until a key comes.
const std::string thankYou = "Thank you for supporting Brimwell Software, Inc.";

class RealExtraction : public PaneTest {
protected:
    // Quoted because the pane hands the command to a shell, which would split a path with spaces.
    static std::string kestrova() { return quoted(kestrovaProgram); }
};

TEST_F(RealExtraction, EveryPhotoComesBackByteForByteWithItsDate)
{
    // Lengths run from none through a single byte to 300000, and the dates include a leap day and
    // both ends of what a DOS stamp can hold, 1980 to 2107. Seconds are even because DOS stores
    // them in steps of two.
    const std::vector<StampedPhoto> photos = {
        {"PORTRAIT.GIF", randomBytes(4096, 1), {2024, 2, 29, 12, 0, 0}},
        {"EMPTY.GIF", {}, {1980, 1, 1, 0, 0, 0}},
        {"TINY.GIF", {0x47}, {1999, 12, 31, 23, 59, 58}},
        {"PANORAMA.GIF", randomBytes(300000, 2), {2107, 12, 31, 23, 59, 58}},
    };
    writeFile(folder_.file("HOLIDAY.ALB"), albumOf(photos));
    // Longer than the one-byte photo of the same name, so anything left of it after the extraction
    // would show.
    writeFile(folder_.file("TINY.GIF"), textBytes("an older file of that name"));

    ProgramPane pane(folder_.path(), kestrova());
    EXPECT_TRUE(pane.endsWith({thankYou}, 255));
    for (const StampedPhoto& photo : photos)
        expectExtracted(folder_, photo);
    // The exact list also rules out work files left beside the photos.
    EXPECT_EQ(folder_.names(),
              (std::vector<std::string>{"EMPTY.GIF", "HOLIDAY.ALB", "PANORAMA.GIF", "PORTRAIT.GIF", "TINY.GIF"}));
}

TEST_F(RealExtraction, ABadChecksumStopsTheRunAtThatPhoto)
{
    std::vector<StampedPhoto> photos;
    const std::size_t sizes[] = {3000, 70000, 5000, 100, 2000};
    // Makes A.GIF to E.GIF, each with its own seed, day and even number of seconds, so that no
    // photo can pass for another.
    for (int i = 0; i < 5; ++i)
        photos.push_back({std::string(1, static_cast<char>('A' + i)) + ".GIF", randomBytes(sizes[i], 10 + i),
                          {2020, 5, 10 + i, 8, 30, 2 * i}});
    Bytes album = albumOf(photos);
    // Index 2 is C.GIF. Its entry is at 128 + 3128 + 70128 = 73384, and 128 + 17 further on is
    // byte 17 of its data, so the entry stays whole and only the checksum can tell.
    album[entryOffsetOf(album, 2) + 128 + 17] ^= 0x5A;
    writeFile(folder_.file("TRIP.ALB"), album);
    const Bytes olderC = textBytes("C as it was before");
    // A failed photo must not cost the user an older file of its name, so this one has to survive
    // the run.
    writeFile(folder_.file("C.GIF"), olderC);

    ProgramPane pane(folder_.path(), kestrova());
    const std::string box = "Unable to extract photo 'C.GIF'! Aborting.";
    // Ends the test if the box never appears, since the position looked up next would mean
    // nothing.
    ASSERT_TRUE(pane.shows(box));
    EXPECT_TRUE(pane.drawnIn(pane.find(box), box.size(), 0x30)) << "not black on cyan";
    EXPECT_TRUE(pane.find("Error!").found());
    EXPECT_FALSE(pane.find("Extracting photo").found()) << "a progress window is left under the box";
    pane.keys({"Enter"});
    EXPECT_TRUE(pane.endsWith({thankYou}, 255));

    // What came out before the failure is kept; the run stops but takes nothing back.
    expectExtracted(folder_, photos[0]);
    expectExtracted(folder_, photos[1]);
    EXPECT_EQ(readFile(folder_.file("C.GIF")), olderC);
    // Nor D and E, nor a work file.
    EXPECT_EQ(folder_.names(), (std::vector<std::string>{"A.GIF", "B.GIF", "C.GIF", "TRIP.ALB"}));
}

// The runs that end without extracting a photo; the folder stays as it was.
struct NothingExtracted {
    const char* name;
    // Written before the run by their exact bytes, so that a name can hold control characters or
    // UTF-8.
    std::vector<std::pair<std::string, Bytes>> files;
    // Made as directories, to stand where an album or a photo would be expected.
    std::vector<std::string> folders;
    // Null when the program ends by itself with just the closing message.
    const char* box;  // the error box first, or none
    std::string closing;
    int status;
};

void PrintTo(const NothingExtracted& run, std::ostream* out) { *out << run.name; }

class RealExtractionEnding : public RealExtraction, public ::testing::WithParamInterface<NothingExtracted> {};

TEST_P(RealExtractionEnding, EndsWithItsBoxOrMessage)
{
    const NothingExtracted& run = GetParam();
    for (const auto& [name, bytes] : run.files)
        writeFile(folder_.file(name), bytes);
    for (const std::string& name : run.folders)
        std::filesystem::create_directory(folder_.file(name));
    // Taken once the case's files and folders are in place, for the comparison after the run.
    const std::vector<std::string> before = folder_.names();

    ProgramPane pane(folder_.path(), kestrova());
    if (run.box) {
        const std::string box = run.box;
        ASSERT_TRUE(pane.shows(box));
        // The pane is checked by character, not by byte, so UTF-8 continuation bytes, which have
        // 10 as their top bits, are left out. The five bytes C3 A9 74 C3 A9 count as three
        // characters.
        const auto characters = static_cast<std::size_t>(
            std::count_if(box.begin(), box.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
        EXPECT_TRUE(pane.drawnIn(pane.find(box), characters, 0x30)) << "not black on cyan";
        EXPECT_TRUE(pane.find("Error!").found());
        pane.keys({"Enter"});
    }
    // Without a box the program ends with no key pressed.
    EXPECT_TRUE(pane.endsWith({run.closing}, run.status));
    // Compares names only: no photo, work file or other new name may appear, and none may go
    // missing.
    EXPECT_EQ(folder_.names(), before);
}

// In the strings below a hex escape runs on for as long as hex digits follow. The names work
// because t, [ and the dot are none; a letter from a to f straight after an escape would become
// part of it. The photo whose name a folder holds cannot be written, so that case shows the error
// box, while a file that is no album ends the run without one.
INSTANTIATE_TEST_SUITE_P(
    Endings, RealExtractionEnding,
    ::testing::Values(
        NothingExtracted{"AlbumWithNoPhotos", {{"EMPTY.ALB", craftAlbum({})}}, {}, "No photos to extract!", thankYou,
                         255},
        NothingExtracted{"NotAnAlbum",
                         {{"X.ALB", textBytes("GIF89a, but not an album")}},
                         {},
                         nullptr,
                         "Unable to open album file 'X.ALB'!",
                         255},
        // Printed raw, the name would clear the screen.
        NothingExtracted{"ControlCharactersInTheAlbumName",
                         {{"a\x1b[2J.ALB", textBytes("not an album")}},
                         {},
                         nullptr,
                         "Unable to open album file 'a\\x1b[2J.ALB'!",
                         255},
        // In the pane's UTF-8 locale a name shows as its characters, in the
        // box as in the closing message.
        NothingExtracted{"AUtf8AlbumName",
                         {{"\xC3\xA9t\xC3\xA9.ALB", textBytes("not an album")}},
                         {},
                         nullptr,
                         "Unable to open album file '\xC3\xA9t\xC3\xA9.ALB'!",
                         255},
        NothingExtracted{"AUtf8PhotoNameHeldByAFolder",
                         {{"TRIP.ALB", craftAlbum({{"\xC3\xA9t\xC3\xA9.gif", randomBytes(700, 5)}})}},
                         {"\xC3\xA9t\xC3\xA9.gif"},
                         "Unable to extract photo '\xC3\xA9t\xC3\xA9.gif'! Aborting.",
                         thankYou,
                         255},
        // A folder named like an album is no album.
        NothingExtracted{"NoAlbum",
                         {{"PHOTO.GIF", randomBytes(500, 3)}},
                         {"OLD.ALB"},
                         nullptr,
                         "No photo album file found!",
                         255}),
    [](const auto& info) { return std::string(info.param.name); });

// The screen is drawn on the terminal itself, so the closing message can go
// to a file.
TEST_F(RealExtraction, TheClosingMessageCanBeRedirected)
{
    writeFile(folder_.file("EMPTY.ALB"), craftAlbum({}));
    // The output file goes in another folder, so that the program finds just the album in its own.
    ScratchDir elsewhere;
    const std::string output = elsewhere.file("closing");

    // The pane's shell makes the redirection; the box must still appear on the pane although
    // standard output is a file.
    ProgramPane pane(folder_.path(), kestrova() + " > " + quoted(output));
    ASSERT_TRUE(pane.shows("No photos to extract!"));
    pane.keys({"Enter"});
    EXPECT_TRUE(pane.endsWith({}, 255));
    // Exact equality shows that no drawing codes reached the file along with the message.
    EXPECT_EQ(readFile(output), textBytes(thankYou + "\n"));
}

TEST_F(RealExtraction, ATerminalWithoutColoursIsRefusedAndLeftAsItWas)
{
    writeFile(folder_.file("HOLIDAY.ALB"), albumOf({{"TINY.GIF", {1, 2, 3}, {2001, 1, 1, 1, 1, 2}}}));

    // The echoed line comes first so that it can be looked for afterwards: had the program cleared
    // or switched the screen before refusing, the line could be gone.
    ProgramPane pane(folder_.path(), "echo 'the shell was here' && " + kestrova(), "TERM=dumb");
    // This refusal ends with 0, unlike the other endings here, which give 255.
    EXPECT_TRUE(pane.endsWith({"the shell was here", "Kestrova 1.00 only works with VGAs or better!"}, 0));
    // The album holds a photo that could have come out, so its absence shows that the refusal came
    // before any extraction.
    EXPECT_EQ(folder_.names(), std::vector<std::string>{"HOLIDAY.ALB"});
}

}  // namespace
}  // namespace kestrova::testing
