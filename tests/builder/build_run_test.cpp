/*
 * Runs whole builds in a scratch folder and checks the album, the folder and the screens
 * afterwards. A test writes photo files, has them dealt into the four columns, sets marks straight
 * in those columns and calls build, which queues the Enter keys for the expected error boxes
 * before it starts the run. The fixture counts the open windows at key reads, and the box texts
 * and progress windows are read from the headless terminal's frames. The parameterised suites put
 * a failure in the way and require that the folder holds the same names as before the build.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

#include "build_checks.h"
#include "builder/build_run.h"
#include "builder/photo_list.h"
#include "photo_records.h"
#include "kit/keyboard.h"
#include "kit/terminal_link.h"
#include "kit/windows.h"
#include "platform/headless/headless_terminal.h"
#include "platform/pc_keys.h"
#include "support/album_bytes.h"
#include "support/faulty_file_services.h"
#include "support/scratch_dir.h"
#include "ui/screen_setup.h"

namespace kestrova::testing {
namespace {

using keys::enter;

const std::string album = "TRIP.ALB";

// A folder of photos listed, measured and dealt as the builder does it, with
// the kit on a headless terminal; error boxes are dismissed with Enter.
class BuildRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::unsetenv("VMOUSE");
        kit::useTerminal(terminal);
        ui::setupScreen(25);
        kit::setKeyTranslation(kit::KeyTranslation::calling<&BuildRun::countOpenWindows>(*this));
    }

    // The translation works on this fixture, which does not outlive the test.
    void TearDown() override { kit::setKeyTranslation(nullptr); }

    // Every key is read with an error box open; a progress window still
    // open under it would be hidden by the box, so the kit is asked.
    int countOpenWindows(int key)
    {
        std::size_t open = 0;
        // Handles 1 to 999 are tried in turn, and one whose place differs from a default
        // WindowPlace counts as open.
        for (kit::WindowHandle handle = 1; handle < 1000; ++handle)
            open += kit::windowPlace(handle) != kit::WindowPlace{};
        windowsAtKeys.push_back(open);
        return key;
    }
    std::vector<std::size_t> windowsAtKeys;

    void writePhotos(const std::vector<std::string>& names, std::size_t bytes = 3000)
    {
        // The size grows with the name's length, and the seed comes from its first letter and
        // length. A.GIF and B.GIF are both 3005 bytes but get different seeds, so a photo stored
        // under the wrong name shows in the checksum.
        for (const std::string& name : names)
            writeFile(folder.file(name), randomBytes(bytes + name.size(), static_cast<std::uint32_t>(name[0] * 31 + name.size())));
    }

    void deal() { deal(builder::listPhotos().names); }
    // These names dealt as the list deals its own, even one the list leaves
    // out (a name too long for an album): the build run refuses it too.
    void deal(const std::vector<std::string>& names)
    {
        // The selection made from the columns points at the name text in photos, as SelectedPhotos
        // below checks, so photos has to stay unchanged while the columns are in use.
        photos = builder::measurePhotos(names);
        builder::fillPhotoColumns(photos, columns);
    }

    void mark(std::initializer_list<std::size_t> photos)
    {
        // The list runs across the columns, row by row: photo 9 is column 9 % 4 = 1, row 9 / 4 =
        // 2. The parameter hides the fixture's photos here.
        for (std::size_t k : photos)
            columns[k % 4][k / 4].mark = 1;
    }

    int build(std::size_t boxes = 0)
    {
        // runBuild returns only when the run is over, so the answers have to be in the queue
        // beforehand.
        for (std::size_t box = 0; box < boxes; ++box)
            terminal.pressKey(enter);
        const int result = builder::runBuild(album, columns);
        EXPECT_EQ(terminal.inputLeft(), 0u) << "fewer error boxes than expected";
        // One entry for each key read, and each must be 1: the error box with nothing under it.
        // With no boxes expected the list must be empty, so a key read that no box accounts for
        // fails too.
        EXPECT_EQ(windowsAtKeys, std::vector<std::size_t>(boxes, 1)) << "windows open besides the error box";
        return result;
    }

    // Whether some screen shown while a key was read showed the text.
    bool boxShown(const std::string& text) const
    {
        for (std::size_t input = 0; input < terminal.inputsRead(); ++input) {
            for (const std::string& row : rowsOf(terminal.frameAtInput(input))) {
                if (row.find(text) != std::string::npos && row.find("Adding photo") == std::string::npos)
                    return true;
            }
        }
        return false;
    }

    std::vector<std::string> progress() const
    {
        // Progress windows wait for no key, so the whole run of frames is searched and not just
        // those kept at key reads.
        std::vector<ScreenRows> screens;
        for (const platform::ScreenFrame& frame : terminal.frames())
            screens.push_back(rowsOf(frame));
        return progressWindowsShown(screens, album);
    }

    ScratchDir folder;
    // Declared after folder because it needs its path; members are destroyed in reverse order, so
    // it also goes before the folder does.
    WorkingDirectory here{folder.path()};
    platform::HeadlessTerminal terminal;
    builder::PhotoList photos;
    builder::PhotoColumns columns{};
};

std::vector<std::string> lettersGif(const std::string& letters)
{
    std::vector<std::string> names;
    for (const char letter : letters)
        names.push_back(std::string(1, letter) + ".GIF");
    return names;
}

TEST_F(BuildRun, MarkedPhotosGoInInListOrder)
{
    // Written out of order, so the directory's order is not the list's.
    writePhotos(lettersGif("JAIBHCGDFE"));
    deal();
    ASSERT_EQ(photoNames(photos), lettersGif("ABCDEFGHIJ"));
    mark({9, 1, 4});  // column 2 row 2, column 2 row 0, column 1 row 1
    // Read column by column the marks would give E, B, J, since E is in column 1 and B and J are
    // in column 2. The selection must follow the list instead.
    const std::vector<const char*> selected = builder::selectedPhotos(columns);
    EXPECT_EQ(std::vector<std::string>(selected.begin(), selected.end()), lettersGif("BEJ"));
    EXPECT_EQ(build(), 1);
    expectAlbumHolds(folder.file(album), folder.path(), lettersGif("BEJ"));
    EXPECT_EQ(progress(), lettersGif("BEJ"));
    EXPECT_TRUE(temporaryFiles(folder.names()).empty());
    EXPECT_TRUE(terminal.tones().empty());
}

TEST_F(BuildRun, FortyEightPhotosAllMarked)
{
    std::vector<std::string> names;
    // Counting down from 47 writes BV.GIF first and AA.GIF last, the reverse of the list's order.
    for (int k = 47; k >= 0; --k)
        names.push_back(std::string{static_cast<char>('A' + k / 26), static_cast<char>('A' + k % 26)} + ".GIF");
    writePhotos(names, 200);
    deal();
    ASSERT_EQ(photos.size(), 48u);
    for (std::size_t k = 0; k < 48; ++k)
        mark({k});
    EXPECT_EQ(build(), 1);
    expectAlbumHolds(folder.file(album), folder.path(), photoNames(photos));
    EXPECT_EQ(progress(), photoNames(photos));
}

TEST(SelectedPhotos, OnlyMarksOfOneUpToTheEndOfTheList)
{
    // In this list of five, A gets a mark of 2, B and E get 1, and so do slot 5, just past E, and
    // slot 14 further on. Only B and E may come back.
    const builder::PhotoList photos = photoList(lettersGif("ABCDE"));
    builder::PhotoColumns columns{};
    builder::fillPhotoColumns(photos, columns);
    columns[0][0].mark = 2;  // not a mark the list writes
    columns[1][0].mark = 1;
    columns[0][1].mark = 1;
    columns[1][1].mark = 1;  // the slot after the last photo
    columns[2][3].mark = 1;
    const std::vector<const char*> selected = builder::selectedPhotos(columns);
    EXPECT_EQ(std::vector<std::string>(selected.begin(), selected.end()), lettersGif("BE"));
    // Compares the pointers, not the characters: the result points into photos and is valid no
    // longer than that list.
    EXPECT_EQ(selected[0], photos[1].name.c_str());  // the list's own text
}

TEST_F(BuildRun, NoPhotoMarkedCreatesNothing)
{
    writePhotos(lettersGif("ABC"));
    deal();
    EXPECT_EQ(build(1), 0);
    EXPECT_TRUE(boxShown("No photo files selected to build album!"));
    EXPECT_EQ(folder.names(), lettersGif("ABC"));
    EXPECT_TRUE(progress().empty());
}

TEST_F(BuildRun, AnOlderAlbumIsReplacedWhole)
{
    writePhotos(lettersGif("ABC"));
    // The older album holds 18,000 bytes of photos against 3005 in the new one. Writing the new
    // album over the front of the old one would leave the old tail, and the size check below would
    // fail.
    const Bytes older = craftAlbum({{"OLD1.GIF", randomBytes(9000, 1)}, {"OLD2.GIF", randomBytes(9000, 2)}});
    writeFile(folder.file(album), older);
    deal();
    mark({2});
    EXPECT_EQ(build(), 1);
    expectAlbumHolds(folder.file(album), folder.path(), lettersGif("C"));
    EXPECT_LT(fileSize(folder.file(album)), static_cast<std::int64_t>(older.size()));
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"A.GIF", "B.GIF", "C.GIF", album}));
}

// NAME.ALB as a link to an album elsewhere: the album behind it is rebuilt
// and keeps its permissions; the link stays.
TEST_F(BuildRun, AnAlbumBehindALinkIsReplacedAndTheLinkStays)
{
    writePhotos(lettersGif("ABC"));
    ::mkdir(folder.file("store").c_str(), 0755);
    writeFile(folder.file("store/REAL.ALB"), craftAlbum({{"OLD1.GIF", randomBytes(900, 1)}}));
    ::chmod(folder.file("store/REAL.ALB").c_str(), 0600);
    ::symlink("store/REAL.ALB", folder.file(album).c_str());
    deal();
    mark({1});
    EXPECT_EQ(build(), 1);
    // is_symlink looks at the link itself while stat below follows it, so the checks cover both
    // the link and the album behind it.
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file(album)));
    expectAlbumHolds(folder.file("store/REAL.ALB"), folder.path(), lettersGif("B"));
    struct stat info {};
    ASSERT_EQ(::stat(folder.file("store/REAL.ALB").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"A.GIF", "B.GIF", "C.GIF", album, "store"}));
}

struct CreateFailure {
    const char* what;
    std::function<void(const ScratchDir&)> arrange;
};

// GoogleTest finds this through the argument's namespace; without it a failing case would print
// the struct's raw bytes.
void PrintTo(const CreateFailure& given, std::ostream* out) { *out << given.what; }

class AlbumNotCreated : public BuildRun, public ::testing::WithParamInterface<CreateFailure> {};

TEST_P(AlbumNotCreated, ShowsTheBoxAndKeepsWhatHadTheName)
{
    writePhotos(lettersGif("ABC"));
    GetParam().arrange(folder);
    // Taken after arrange, so whatever it put under the album's name must still be there
    // afterwards.
    const std::vector<std::string> before = folder.names();
    // Read just for a regular file: opening the pipe would wait for a writer, and the folder, the
    // device and the dead link have no content to compare. For those older stays empty and the
    // comparison below is left out.
    const Bytes older = std::filesystem::is_regular_file(folder.file(album)) ? readFile(folder.file(album)) : Bytes{};
    deal();
    mark({0, 2});
    EXPECT_EQ(build(1), 0);
    EXPECT_TRUE(boxShown("Unable to create album file!"));
    EXPECT_EQ(folder.names(), before);
    if (!older.empty()) {
        EXPECT_EQ(readFile(folder.file(album)), older);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Causes, AlbumNotCreated,
    ::testing::Values(CreateFailure{"readOnlyOlderAlbum",
                                    [](const ScratchDir& folder) {
                                        // The folder stays writable, so a rename could still
                                        // replace this file; the case expects the album's own mode
                                        // to prevent the build.
                                        writeFile(folder.file(album), craftAlbum({{"OLD.GIF", randomBytes(500, 3)}}));
                                        ::chmod(folder.file(album).c_str(), 0444);
                                    }},
                      CreateFailure{"aFolderOfThatName",
                                    [](const ScratchDir& folder) { ::mkdir(folder.file(album).c_str(), 0755); }},
                      CreateFailure{"aPipeOfThatName",
                                    [](const ScratchDir& folder) { ::mkfifo(folder.file(album).c_str(), 0644); }},
                      CreateFailure{"aLinkToADevice",
                                    [](const ScratchDir& folder) { ::symlink("/dev/null", folder.file(album).c_str()); }},
                      CreateFailure{"aLinkThatLeadsNowhere",
                                    [](const ScratchDir& folder) { ::symlink("ABSENT.ALB", folder.file(album).c_str()); }}),
    [](const auto& info) { return std::string(info.param.what); });

struct AppendFailure {
    const char* what;
    std::vector<std::string> photos;  // the third in list order fails
    std::function<void(const ScratchDir&, const std::string& third)> beforeListing;
    std::function<void(const ScratchDir&, const std::string& third)> afterListing;
    bool olderAlbum;
    // A number of bytes, as the last case adds it up; the cases that do not fill the disk leave it
    // at -1.
    std::int64_t writesBeforeFullDisk = -1;
};

void PrintTo(const AppendFailure& given, std::ostream* out) { *out << given.what; }

class ThirdPhotoFails : public BuildRun, public ::testing::WithParamInterface<AppendFailure> {};

TEST_P(ThirdPhotoFails, NamesItAndLeavesNoAlbum)
{
    const AppendFailure& given = GetParam();
    writePhotos(given.photos);
    const std::string& third = given.photos[2];
    const Bytes older = craftAlbum({{"OLD.GIF", randomBytes(4000, 4)}});
    if (given.olderAlbum)
        writeFile(folder.file(album), older);
    if (given.beforeListing)
        given.beforeListing(folder, third);
    // Dealt from the given names and not from a listing, so the name that is too long still
    // reaches the build as the third photo.
    deal(given.photos);
    ASSERT_EQ(photoNames(photos), given.photos);
    if (given.afterListing)
        given.afterListing(folder, third);
    const std::vector<std::string> before = folder.names();
    mark({0, 1, 2, 3, 4});

    FaultyFileServices faulty;
    faulty.shortWriteAfter(given.writesBeforeFullDisk);
    int result = 0;
    {
        // The faulty services stand in just for the build, so the checks after this block do not
        // run against a full disk.
        platform::ScopedFileServices replaced(faulty);
        result = build(1);
    }
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(boxShown("Error adding photo '" + third + "' to album file!"));
    EXPECT_EQ(folder.names(), before);
    EXPECT_TRUE(temporaryFiles(folder.names()).empty());
    if (given.olderAlbum) {
        EXPECT_EQ(readFile(folder.file(album)), older);
    } else {
        EXPECT_FALSE(fileExists(folder.file(album)));
    }
    // The photos after it are not tried.
    EXPECT_EQ(progress(), (std::vector<std::string>{given.photos[0], given.photos[1], third}));
}

const std::vector<std::string> five = lettersGif("ABCDE");

void removeThird(const ScratchDir& folder, const std::string& third) { ::unlink(folder.file(third).c_str()); }

// Unlike a missing file, a folder can be opened for reading on POSIX systems and refuses only the
// read itself, so the failure may come at a later step.
void folderForThird(const ScratchDir& folder, const std::string& third)
{
    ::unlink(folder.file(third).c_str());
    ::mkdir(folder.file(third).c_str(), 0755);
}

// A pipe that nobody writes to: opening it must not wait.
void pipeForThird(const ScratchDir& folder, const std::string& third)
{
    ::unlink(folder.file(third).c_str());
    ::mkfifo(folder.file(third).c_str(), 0644);
}

// In the last case the limit is 128 + 2 * 3261 + 128 + 1000 = 7778 bytes. The 3005 in it is the
// 3000 bytes of writePhotos plus the five characters of a name such as A.GIF; a change to either
// moves the point where the disk fills, perhaps into another photo.
INSTANTIATE_TEST_SUITE_P(
    Causes, ThirdPhotoFails,
    ::testing::Values(
        AppendFailure{"removedAfterListing", five, nullptr, removeThird, true},
        AppendFailure{"removedWithNoOlderAlbum", five, nullptr, removeThird, false},
        AppendFailure{"aFolderListedLikeAPhoto", five, folderForThird, nullptr, true},
        AppendFailure{"replacedByAFolderAfterListing", five, nullptr, folderForThird, true},
        AppendFailure{"replacedByAPipeAfterListing", five, nullptr, pipeForThird, true},
        AppendFailure{"aNameTooLongForTheAlbum", {"A.GIF", "B.GIF", "CVERYLONGNAME.GIF", "D.GIF", "E.GIF"}, nullptr,
                      nullptr, true},
        // The header, two photos with their entries and count updates, the
        // third entry and part of its photo.
        AppendFailure{"theDiskFillsDuringIt", five, nullptr, nullptr, true, 128 + 2 * (128 + 3005 + 128) + 128 + 1000}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace kestrova::testing
