/*
 * Runs the builder as a whole program on a headless screen, in a folder prepared for each test,
 * and judges it from outside. A test fills the folder, passes a script of keys, and then compares
 * the exit status, standard output, folder contents and recorded screens with what that script
 * should bring about. The cases cover finished albums, endings that write nothing, failed builds
 * that must leave an older album alone, and GIF files the list cannot take.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "build_checks.h"
#include "headless_program.h"
#include "support/album_bytes.h"
#include "support/deep_folder.h"
#include "support/scratch_dir.h"
#include "platform/pc_keys.h"

namespace kestrova::testing {
namespace {

// In sorted order, because the tests compare this list directly with the folder's listing.
const std::vector<std::string> fivePhotos = {"A.GIF", "B.GIF", "C.GIF", "D.GIF", "E.GIF"};

// The seed is the first character of the name, so A.GIF and B.GIF are filled from different seeds,
// while AA.GIF and AB.GIF would share one. The bytes are random, not real images.
void writePhotos(const ScratchDir& folder, const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        writeFile(folder.file(name), randomBytes(3000, static_cast<std::uint32_t>(name[0])));
}

// Column 1 holds A and E, columns 2 to 4 B, C and D.
const std::vector<int> markAllFive = {keys::tab, keys::space, keys::down, keys::space, keys::tab, keys::space,
                                      keys::tab, keys::space, keys::tab, keys::space};

// Each character becomes one key, followed by the keys in then. The scripts start with the text
// because the name field has the focus when the dialog opens.
std::vector<int> typed(const std::string& text, std::vector<int> then)
{
    std::vector<int> script(text.begin(), text.end());
    script.insert(script.end(), then.begin(), then.end());
    return script;
}

TEST(BuilderProgram, TheTypedNameBecomesTheAlbumAndTheClosingMessage)
{
    ScratchDir folder;
    writePhotos(folder, fivePhotos);
    // The first Tab leaves the name for photo column 1, where Space marks A; the second goes to
    // column 2 and marks B. Alt+B then starts the build.
    const ProgramOutcome outcome = runHeadlessProgram(
        folder.path(), {"build"}, typed("summer", {keys::tab, keys::space, keys::tab, keys::space, keys::altB}));
    // When the program did not exit by itself, status holds the signal number, so this has to pass
    // before status is read as an exit code.
    ASSERT_TRUE(outcome.exited) << "killed by signal " << outcome.status;
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.standardOutput, "Album file 'SUMMER.ALB' built!\n");
    std::vector<std::string> expected = fivePhotos;
    // The album's name sorts after A to E, so appending it keeps the expected list in order.
    expected.push_back("SUMMER.ALB");
    EXPECT_EQ(folder.names(), expected);
    expectAlbumHolds(folder.file("SUMMER.ALB"), folder.path(), {"A.GIF", "B.GIF"});
    // Only the marked photos get a progress window, in list order.
    EXPECT_EQ(progressWindowsShown(outcome.screens, "SUMMER.ALB"), (std::vector<std::string>{"A.GIF", "B.GIF"}));
}

// A folder deeper than any path can name is listed and built in as any other.
TEST(BuilderProgram, BuildsInAFolderDeeperThanAnyPath)
{
    const DeepFolder deep;
    for (const std::string& name : fivePhotos)
        deep.writeFile(name, randomBytes(3000, static_cast<std::uint32_t>(name[0])));
    const ProgramOutcome outcome = runHeadlessProgram(
        deep.path(), {"build"}, typed("summer", {keys::tab, keys::space, keys::tab, keys::space, keys::altB}));
    ASSERT_TRUE(outcome.exited) << "killed by signal " << outcome.status;
    EXPECT_EQ(outcome.standardOutput, "Album file 'SUMMER.ALB' built!\n");
    EXPECT_EQ(outcome.status, 0);
    std::vector<std::string> expected = fivePhotos;
    expected.push_back("SUMMER.ALB");
    // Fatal on a mismatch, because the loop below reads each expected file back from the deep
    // folder.
    ASSERT_EQ(deep.names(), expected);

    // Read back where its photos can be named by path.
    ScratchDir copy;
    for (const std::string& name : expected)
        writeFile(copy.file(name), deep.readFile(name));
    expectAlbumHolds(copy.file("SUMMER.ALB"), copy.path(), {"A.GIF", "B.GIF"});
}

// A script that ends the dialog with status 0 and no album. The text in what is also the test's
// name, so it may hold only letters, digits and underscores and must differ from case to case.
struct QuietEnding {
    const char* what;
    std::vector<int> keys;
    const char* box;  // shown before the end, or null
};

// GoogleTest finds this through the argument's namespace and prints the case's name in place of
// its raw bytes.
void PrintTo(const QuietEnding& given, std::ostream* out) { *out << given.what; }

class EndsWithoutAnAlbum : public ::testing::TestWithParam<QuietEnding> {};

TEST_P(EndsWithoutAnAlbum, StatusZeroNoMessageNothingWritten)
{
    ScratchDir folder;
    writePhotos(folder, fivePhotos);
    const ProgramOutcome outcome = runHeadlessProgram(folder.path(), {"build"}, GetParam().keys);
    ASSERT_TRUE(outcome.exited) << "killed by signal " << outcome.status;
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.standardOutput, "");
    // The listing must match exactly, so a leftover temporary file would fail here as well as an
    // album.
    EXPECT_EQ(folder.names(), fivePhotos);
    if (GetParam().box) {
        EXPECT_TRUE(anyScreenShows(outcome, GetParam().box));
    }
    // The check is chosen by the prefix of the case's name: renaming a leftUnseen case drops it
    // without any failure.
    if (std::string(GetParam().what).starts_with("leftUnseen")) {
        EXPECT_FALSE(anyScreenShows(outcome, "Abandon changes made?")) << "nothing is asked that cannot be seen";
    }
    // Shows that the dialog did open, so the quiet ending came from the keys and not from a
    // program that stopped earlier.
    EXPECT_TRUE(anyScreenShows(outcome, " Photo Album Builder "));
}

// A null box means that no particular message is looked for. In emptyNameThenEsc, Enter closes the
// error box and Esc then leaves the dialog; leftUnseenFromAnErrorBox likewise needs its key twice,
// once for the box and once for the dialog behind it.
INSTANTIATE_TEST_SUITE_P(
    Keys, EndsWithoutAnAlbum,
    ::testing::Values(QuietEnding{"esc", {keys::esc}, nullptr},
                      QuietEnding{"escAfterMarking", {keys::tab, keys::space, keys::esc}, nullptr},
                      QuietEnding{"altC", {keys::altC}, nullptr},
                      QuietEnding{"enterOnCancel", {keys::up, keys::enter}, nullptr},
                      QuietEnding{"escAfterTypingAndYes", typed("trip", {keys::esc, 'y'}), "Abandon changes made?"},
                      QuietEnding{"emptyNameThenEsc", {keys::altB, keys::enter, keys::esc},
                                  "An ALBUM filename must be specified before a BUILDING!"},
                      QuietEnding{"nothingMarked", typed("trip", {keys::altB, keys::enter}),
                                  "No photo files selected to build album!"},
                      // Esc on a terminal too small to show the screen: as a confirmed Cancel.
                      QuietEnding{"leftUnseenAfterTyping", typed("trip", {keys::tab, keys::space, keys::leaveUnseen}),
                                  nullptr},
                      QuietEnding{"leftUnseenFromAnErrorBox", {keys::altB, keys::leaveUnseen, keys::leaveUnseen},
                                  "An ALBUM filename must be specified before a BUILDING!"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(BuilderProgram, AFailedPhotoLeavesTheOlderAlbumAsItWas)
{
    ScratchDir folder;
    writePhotos(folder, {"A.GIF", "B.GIF", "D.GIF", "E.GIF"});
    ::mkdir(folder.file("C.GIF").c_str(), 0755);  // listed like a photo, but not readable as one
    const Bytes older = craftAlbum({{"OLD.GIF", randomBytes(5000, 9)}});
    writeFile(folder.file("TRIP.ALB"), older);
    // Taken after the folder is complete, so it includes the C.GIF directory and the older album.
    const std::vector<std::string> before = folder.names();

    // The keys mark A, E, B, C and D in that order, yet the build goes by list order, as the
    // progress windows checked at the end show.
    std::vector<int> script = typed("trip", markAllFive);
    script.insert(script.end(), {keys::altB, keys::enter});
    const ProgramOutcome outcome = runHeadlessProgram(folder.path(), {"build"}, script);
    ASSERT_TRUE(outcome.exited) << "killed by signal " << outcome.status;
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.standardOutput, "");
    EXPECT_TRUE(anyScreenShows(outcome, "Error adding photo 'C.GIF' to album file!"));
    EXPECT_EQ(readFile(folder.file("TRIP.ALB")), older);
    // An unchanged listing also proves that the broken-off build left no partial file behind.
    EXPECT_EQ(folder.names(), before);
    // C fails as the third photo and stops the build, so D and E never get a window although they
    // are marked.
    EXPECT_EQ(progressWindowsShown(outcome.screens, "TRIP.ALB"), (std::vector<std::string>{"A.GIF", "B.GIF", "C.GIF"}));
}

TEST(BuilderProgram, AReadOnlyOlderAlbumIsKept)
{
    ScratchDir folder;
    writePhotos(folder, fivePhotos);
    const Bytes older = craftAlbum({{"OLD.GIF", randomBytes(5000, 9)}});
    writeFile(folder.file("TRIP.ALB"), older);
    ::chmod(folder.file("TRIP.ALB").c_str(), 0444);
    const ProgramOutcome outcome =
        runHeadlessProgram(folder.path(), {"build"}, typed("trip", {keys::tab, keys::space, keys::altB, keys::enter}));
    ASSERT_TRUE(outcome.exited) << "killed by signal " << outcome.status;
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.standardOutput, "");
    EXPECT_TRUE(anyScreenShows(outcome, "Unable to create album file!"));
    EXPECT_EQ(readFile(folder.file("TRIP.ALB")), older);
    // The older album keeps its bytes, and the attempt to replace it must not leave a temporary
    // file either.
    EXPECT_TRUE(temporaryFiles(folder.names()).empty());
}

TEST(BuilderProgram, OnlyDotNamesAndOtherFilesMeanNoPhotos)
{
    ScratchDir folder;
    // Each name misses *.GIF in its own way: a leading dot, another extension, and an extension
    // one letter too long. The directory added next has no extension at all.
    writePhotos(folder, {".HIDDEN.GIF", "A.JPG", "A.GIFF"});
    ::mkdir(folder.file("PHOTOS").c_str(), 0755);
    // No keys are needed, since the program ends before a dialog could read them.
    const ProgramOutcome outcome = runHeadlessProgram(folder.path(), {"build"});
    ASSERT_TRUE(outcome.exited) << "killed by signal " << outcome.status;
    EXPECT_EQ(outcome.status, 255);
    EXPECT_EQ(outcome.standardOutput, "No *.GIF files in the current directory!\n");
    EXPECT_FALSE(anyScreenShows(outcome, " Photo Album Builder "));
}

}  // namespace
}  // namespace kestrova::testing

namespace kestrova::testing {
namespace {

// GIF files the list leaves out are counted in a notice beside the Cancel
// button, a line for each reason; with none left out there is no notice,
// and with nothing an album can store there is no dialog.
struct LeftOutCase {
    const char* what;
    std::vector<std::string> names;
    std::vector<std::string> notice;  // the lines, top to bottom; none: no notice
};

void PrintTo(const LeftOutCase& given, std::ostream* out) { *out << given.what; }

// Two letters keep the names in sorted order: k = 47 gives BV.GIF, the last that a list of 48
// holds, and k = 48 gives BW.GIF, the first one past it.
std::vector<std::string> twoLetterNames(int count)
{
    std::vector<std::string> names;
    for (int k = 0; k < count; ++k)
        names.push_back(std::string{static_cast<char>('A' + k / 26), static_cast<char>('A' + k % 26)} + ".GIF");
    return names;
}

// Takes the names by value, so fivePhotos itself stays as it is for the other cases.
std::vector<std::string> with(std::vector<std::string> names, std::initializer_list<const char*> more)
{
    names.insert(names.end(), more.begin(), more.end());
    return names;
}

class LeftOutFiles : public ::testing::TestWithParam<LeftOutCase> {};

TEST_P(LeftOutFiles, AreCountedInANotice)
{
    ScratchDir folder;
    writePhotos(folder, GetParam().names);
    const ProgramOutcome outcome = runHeadlessProgram(folder.path(), {"build"}, {keys::esc});
    ASSERT_TRUE(outcome.exited) << "killed by signal " << outcome.status;
    // Fatal when nothing was recorded, because back() on an empty list is undefined.
    ASSERT_FALSE(outcome.screens.empty());
    const std::vector<std::string>& screen = outcome.screens.back();
    std::vector<std::string> notice;
    int firstRow = -1;
    for (int row = 0; row < static_cast<int>(screen.size()); ++row) {
        const std::size_t at = screen[row].find(" not listed: ");
        if (at == std::string::npos)
            continue;
        // Keeps the row of the first notice line; later matches leave it alone.
        firstRow = firstRow < 0 ? row : firstRow;
        // The text runs from the first nonblank at or after column 2 up to the first double space
        // past the match. Single spaces inside the sentence therefore do not cut it short, and
        // whatever stands further right on the row is left off.
        const std::size_t start = screen[row].find_first_not_of(' ', 2);
        notice.push_back(screen[row].substr(start, screen[row].find("  ", at) - start));
    }
    EXPECT_EQ(notice, GetParam().notice);
    // The notice gives counts and reasons only; the names that were left out must not turn up on
    // any row.
    for (const std::string& row : screen) {
        EXPECT_EQ(row.find("Libxslt"), std::string::npos) << row;
        EXPECT_EQ(row.find("A:B"), std::string::npos) << row;
    }
    // Without a notice firstRow is still -1 and cannot be used as an index. With two lines
    // starting on row 5, "Photo Images:" is expected on row 5 + 2 = 7, which also requires the
    // lines to be adjacent.
    if (!notice.empty()) {
        // Just above "Photo Images:", left of the Cancel button's shadow.
        EXPECT_NE(screen[firstRow + static_cast<int>(notice.size())].find("Photo Images:"), std::string::npos);
        EXPECT_LT(screen[firstRow].find(" not listed: "), screen[firstRow - 1].find("Cancel"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Folders, LeftOutFiles,
    ::testing::Values(
        LeftOutCase{"NoneLeftOut", twoLetterNames(48), {}},
        LeftOutCase{"TwoLongNames",
                    with(fivePhotos, {"Libxslt-Logo-96x96.gif", "Libxslt-Logo-48x48.gif"}),
                    {"2 *.GIF files not listed: their names do not fit an album"}},
        LeftOutCase{"ANameWithAColon", with(fivePhotos, {"A:B.GIF"}),
                    {"1 *.GIF file not listed: its name does not fit an album"}},
        LeftOutCase{"PastTheFortyEighth", twoLetterNames(51), {"3 *.GIF files not listed: the list holds 48"}},
        LeftOutCase{"Both", with(twoLetterNames(49), {"Libxslt-Logo-96x96.gif"}),
                    {"1 *.GIF file not listed: its name does not fit an album",
                     "1 *.GIF file not listed: the list holds 48"}}),
    [](const auto& info) { return std::string(info.param.what); });

// Nothing the dialog could build: the program says why instead.
TEST(LeftOutFiles, OnlyNamesNoAlbumCanStoreEndTheBuilderWithWhy)
{
    ScratchDir folder;
    // Both files match *.GIF but neither name fits an album, so the message differs from the one
    // for a folder without GIF files, while the status is 255 in both cases.
    writePhotos(folder, {"Libxslt-Logo-96x96.gif", "A:B.GIF"});
    const ProgramOutcome outcome = runHeadlessProgram(folder.path(), {"build"});
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, 255);
    EXPECT_EQ(outcome.standardOutput, "No *.GIF file in the current directory has a name an album can store!\n");
}

}  // namespace
}  // namespace kestrova::testing
