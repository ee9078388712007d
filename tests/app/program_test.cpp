/*
 * Runs the whole program in a scratch folder on a headless screen and checks what a user would
 * get: exit status, standard output, the screens drawn and the files left behind. A typical test
 * writes an album crafted in memory, calls runHeadlessProgram with the folder, arguments and
 * perhaps the keys to press, and asserts that the run exited before it looks further. Success, a
 * failure box and an album that can't be opened all end with status 255, so text and files have to
 * tell them apart. Two tests call isBuildArgument and findAlbum directly.
 */
#include <gtest/gtest.h>

#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "app/album_search.h"
#include "app/program.h"
#include "headless_program.h"
#include "support/album_bytes.h"
#include "support/deep_folder.h"
#include "platform/pc_keys.h"
#include "support/scoped_locale.h"
#include "support/scratch_dir.h"

namespace kestrova::testing {
namespace {

using keys::enter;

// Closing text of an extraction run that could open its album. It follows a failure box as well as
// a success, so a test also has to check files or screens to know which happened.
const std::string thankYou = "Thank you for supporting Brimwell Software, Inc.\n";

std::vector<CraftedPhoto> fivePhotos()
{
    // Each photo's bytes are seeded with the first letter of its name, 65 for A.GIF up to 69 for
    // E.GIF. They differ between photos but repeat from call to call, so a test can compare
    // extracted files with a separately built set.
    std::vector<CraftedPhoto> photos;
    for (const char* name : {"A.GIF", "B.GIF", "C.GIF", "D.GIF", "E.GIF"})
        photos.push_back({name, randomBytes(3000, static_cast<std::uint32_t>(name[0]))});
    return photos;
}

TEST(BuildArgument, OnlyTheWholeWordInAnyCase)
{
    // The near misses each break a looser rule: "builder" a prefix match, "buil" and the empty
    // string a comparison limited to the argument's length, "/build" a search inside the argument,
    // and "build " one that trims spaces.
    const std::pair<const char*, bool> cases[] = {{"build", true},  {"BUILD", true},  {"Build", true},
                                                  {"bUiLd", true},  {"builder", false}, {"buil", false},
                                                  {"/build", false}, {"", false},      {"build ", false}};
    for (const auto& [argument, expected] : cases)
        EXPECT_EQ(app::isBuildArgument(argument), expected) << argument;
}

struct ModeCase {
    std::vector<std::string> arguments;
    bool builder;
};

// Stable, readable test names: the arguments.
void PrintTo(const ModeCase& c, std::ostream* out)
{
    *out << (c.arguments.empty() ? "no argument" : "");
    for (const std::string& argument : c.arguments)
        *out << "[" << argument << "]";
}

class ModeChoice : public ::testing::TestWithParam<ModeCase> {};

// In an empty folder each mode ends with its own message, which tells them apart.
TEST_P(ModeChoice, FirstArgumentSelectsTheMode)
{
    ScratchDir folder;
    const ProgramOutcome outcome = runHeadlessProgram(folder.path(), GetParam().arguments);
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, 255);
    EXPECT_EQ(outcome.standardOutput, GetParam().builder ? "No *.GIF files in the current directory!\n"
                                                         : "No photo album file found!\n");
}

// The last two rows swap the same words: with "build" first the builder starts, with "extra" first
// extraction does, so a later argument neither selects the mode nor spoils the choice.
INSTANTIATE_TEST_SUITE_P(Arguments, ModeChoice,
                         ::testing::Values(ModeCase{{}, false}, ModeCase{{"BUILD"}, true}, ModeCase{{"Build"}, true},
                                           ModeCase{{"builder"}, false}, ModeCase{{"buil"}, false},
                                           ModeCase{{"/build"}, false}, ModeCase{{"build", "extra"}, true},
                                           ModeCase{{"extra", "build"}, false}));

// The three information arguments, exactly, answer on standard output with
// status 0 before anything else: no screen, and the album beside them stays
// unopened. Any near miss is an argument like any other and extracts.
struct InformationCase {
    const char* argument;
    const char* startOfOutput;  // nullptr: the extraction run
};

void PrintTo(const InformationCase& c, std::ostream* out) { *out << "[" << c.argument << "]"; }

class InformationArgument : public ::testing::TestWithParam<InformationCase> {};

TEST_P(InformationArgument, AnswersWithoutTouchingAnythingOrExtracts)
{
    ScratchDir folder;
    const std::vector<CraftedPhoto> photos = fivePhotos();
    writeFile(folder.file("TRIP.ALB"), craftAlbum(photos));
    // The second argument is there to be ignored. Neither --help nor a near miss such as -v may
    // let it start the builder, because only the first argument selects the mode.
    const ProgramOutcome outcome = runHeadlessProgram(folder.path(), {GetParam().argument, "build"});
    ASSERT_TRUE(outcome.exited);
    const bool extracts = GetParam().startOfOutput == nullptr;
    EXPECT_EQ(outcome.status, extracts ? 255 : 0);
    EXPECT_EQ(outcome.screens.empty(), !extracts);
    EXPECT_EQ(::access(folder.file("A.GIF").c_str(), F_OK) == 0, extracts);
    if (extracts) {
        EXPECT_EQ(outcome.standardOutput, thankYou);
    } else {
        EXPECT_TRUE(outcome.standardOutput.starts_with(GetParam().startOfOutput)) << outcome.standardOutput;
        EXPECT_TRUE(outcome.standardOutput.ends_with("\n"));
    }
}

// Spelling and case must match exactly. Note that -h is a short form of --help, but -v is not one
// of --version and extracts like any unknown argument.
INSTANTIATE_TEST_SUITE_P(Arguments, InformationArgument,
                         ::testing::Values(InformationCase{"--help", "Usage: kestrova "},
                                           InformationCase{"-h", "Usage: kestrova "},
                                           InformationCase{"--version", "Kestrova 1.00\n"},
                                           InformationCase{"--HELP", nullptr}, InformationCase{"-help", nullptr},
                                           InformationCase{"--version=1", nullptr}, InformationCase{"-H", nullptr},
                                           InformationCase{"-v", nullptr}));

// An album is present, so a refusal can't be mistaken for a run that found none. Both refusals
// share one message and, unlike an extraction run, end with status 0.
TEST(DisplayCheck, TerminalWithoutColourOrNoTerminalIsRefused)
{
    for (platform::TerminalStart answer : {platform::TerminalStart::noColour, platform::TerminalStart::noTerminal}) {
        ScratchDir folder;
        writeFile(folder.file("X.ALB"), craftAlbum({}));
        ProgramSetup setup;
        setup.folder = folder.path();
        setup.startAnswer = answer;
        const ProgramOutcome outcome = runHeadlessProgram(setup);
        ASSERT_TRUE(outcome.exited);
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.standardOutput, "Kestrova 1.00 only works with VGAs or better!\n");
    }
}

TEST(Extraction, EveryPhotoComesBackWithItsStampOneProgressWindowAtATime)
{
    ScratchDir folder;
    const std::vector<CraftedPhoto> photos = fivePhotos();
    writeFile(folder.file("TRIP.ALB"), craftAlbum(photos));
    const ProgramOutcome outcome = runHeadlessProgram(folder.path(), {});
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, 255);
    EXPECT_EQ(outcome.standardOutput, thankYou);
    for (const CraftedPhoto& photo : photos) {
        EXPECT_EQ(readFile(folder.file(photo.name)), photo.data) << photo.name;
        EXPECT_TRUE(anyScreenShows(outcome, "Extracting photo '" + photo.name + "'...")) << photo.name;
    }
    // Each screen is judged alone. A row adds 1 when it holds the progress text and 0 otherwise,
    // so a total of 2 would mean that one photo's window was still up when the next was drawn.
    for (const auto& screen : outcome.screens) {
        int progressWindows = 0;
        for (const std::string& row : screen)
            progressWindows += row.find("Extracting photo") != std::string::npos;
        EXPECT_LE(progressWindows, 1);
    }
}

struct FailureCase {
    const char* what;
    Bytes album;
    const char* box;
};

// GoogleTest uses this overload to print the parameter; without it a failure would be reported
// with a dump of the struct's bytes.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.what; }

class ExtractionFailure : public ::testing::TestWithParam<FailureCase> {};

// Each failure shows its box; after Enter (or Esc on a terminal too small
// to show the box) the run still ends with the thank-you.
TEST_P(ExtractionFailure, ShowsTheBoxThenThanks)
{
    // Each dismissal gets a fresh folder, so nothing left by the first run can affect the second.
    for (const int dismissal : {enter, keys::leaveUnseen}) {
        ScratchDir folder;
        writeFile(folder.file("TRIP.ALB"), GetParam().album);
        const ProgramOutcome outcome = runHeadlessProgram(folder.path(), {}, {dismissal});
        ASSERT_TRUE(outcome.exited) << "killed by signal " << outcome.status;
        EXPECT_EQ(outcome.status, 255);
        EXPECT_EQ(outcome.standardOutput, thankYou);
        EXPECT_TRUE(anyScreenShows(outcome, GetParam().box)) << GetParam().what;
        EXPECT_TRUE(anyScreenShows(outcome, " Error! ")) << GetParam().what;
    }
}

Bytes withChangedByteInThirdPhoto()
{
    Bytes album = craftAlbum(fivePhotos());
    // Index 2 counts from zero and means C.GIF. XOR with 1 flips a single bit, so the byte is sure
    // to differ whatever the random data held, while the album keeps its length. A.GIF and B.GIF
    // still extract and C.GIF is the first to fail.
    album[entryOffsetOf(album, 2) + 128 + 10] ^= 0x01;
    return album;
}

Bytes withCountBeyondTheFile()
{
    Bytes album = craftAlbum(fivePhotos());
    // Stores 6 in the 16-bit field at offset 12 of an album crafted with five photos, so the count
    // asks for one entry more than was written.
    put16(album, 12, 6);
    return album;
}

Bytes withHostileName()
{
    return craftAlbum({{"../X.GIF", textBytes("escape")}});
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExtractionFailure,
    ::testing::Values(FailureCase{"no photos", craftAlbum({}), "No photos to extract!"},
                      FailureCase{"count beyond the file", withCountBeyondTheFile(), "No photos to extract!"},
                      FailureCase{"512 entries", craftHeader(512), "No photos to extract!"},
                      FailureCase{"bad checksum", withChangedByteInThirdPhoto(),
                                  "Unable to extract photo 'C.GIF'! Aborting."},
                      FailureCase{"hostile name", withHostileName(), "Unable to extract photo '../X.GIF'! Aborting."}));

TEST(Extraction, StopsAtTheFailedPhotoAndKeepsWhatCameBeforeAndWhatWasThere)
{
    ScratchDir folder;
    const std::vector<CraftedPhoto> photos = fivePhotos();
    writeFile(folder.file("TRIP.ALB"), withChangedByteInThirdPhoto());
    // Put in place before the run, so the checks can tell a failed photo that leaves an existing
    // file alone from one that truncates or replaces it first.
    writeFile(folder.file("C.GIF"), textBytes("the user's own C.GIF"));
    const ProgramOutcome outcome = runHeadlessProgram(folder.path(), {}, {enter});
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(readFile(folder.file("A.GIF")), photos[0].data);
    EXPECT_EQ(readFile(folder.file("B.GIF")), photos[1].data);
    EXPECT_EQ(readFile(folder.file("C.GIF")), textBytes("the user's own C.GIF"));
    EXPECT_FALSE(fileExists(folder.file("D.GIF")));
    EXPECT_FALSE(fileExists(folder.file("E.GIF")));
    // The complete listing also rules out a temporary or half-written file left under another
    // name.
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"A.GIF", "B.GIF", "C.GIF", "TRIP.ALB"}));
}

TEST(Extraction, AlbumThatCannotBeOpenedEndsAtOnceWithItsName)
{
    struct Case {
        const char* what;
        std::string fileName;
        Bytes contents;
        bool readOnly;  // refused for writing, also when root runs the program
        std::string message;
    };
    // The last name holds ESC followed by [2J, which a terminal would take as an order to clear
    // its screen. The message must carry that byte as the four visible characters \x1b.
    const Case cases[] = {
        {"not an album", "PHOTOS.ALB", textBytes("GIF89a not an album"), false, "Unable to open album file 'PHOTOS.ALB'!\n"},
        {"lower-case extension", "trip.alb", textBytes("nope"), false, "Unable to open album file 'trip.alb'!\n"},
        {"read-only album", "TRIP.ALB", craftAlbum(fivePhotos()), true, "Unable to open album file 'TRIP.ALB'!\n"},
        {"control characters in its name", "a\x1b[2J.ALB", textBytes("x"), false,
         "Unable to open album file 'a\\x1b[2J.ALB'!\n"},
    };
    for (const Case& c : cases) {
        ScratchDir folder;
        writeFile(folder.file(c.fileName), c.contents);
        ProgramSetup setup;
        setup.folder = folder.path();
        // The contents have to go in before chmod takes write permission away. This album is
        // intact, so its mode alone is what stops the run.
        if (c.readOnly)
            ::chmod(folder.file(c.fileName).c_str(), 0444);
        const ProgramOutcome outcome = runHeadlessProgram(setup);
        ASSERT_TRUE(outcome.exited) << c.what;
        EXPECT_EQ(outcome.status, 255) << c.what;
        EXPECT_EQ(outcome.standardOutput, c.message) << c.what;
        EXPECT_FALSE(anyScreenShows(outcome, " Error! ")) << c.what;
        EXPECT_EQ(folder.names(), std::vector<std::string>{c.fileName}) << c.what;
    }
}

// The closing message shows a UTF-8 name as it is where the locale is UTF-8;
// a control byte, a broken sequence, and any byte outside such a locale are
// escaped. A progress window and a box draw the name as its characters.
TEST(Extraction, AUtf8NameIsShownAsItsCharacters)
{
    struct Case {
        const char* locale;
        std::string fileName;
        std::string shown;
    };
    // In the second row C2 9B is well-formed UTF-8 but encodes the control character U+009B, so
    // both bytes are escaped, as is 1B. In the third, E9 announces a three-byte sequence but a dot
    // follows, so it alone is escaped and the C3 A9 before it stays. The last row is the first
    // row's name in the C locale, where each byte above 7F is escaped.
    const Case cases[] = {
        {"C.UTF-8", "\xC3\xA9t\xC3\xA9.ALB", "\xC3\xA9t\xC3\xA9.ALB"},
        {"C.UTF-8", "\xE6\x97\xA5\xC2\x9B\x1B.ALB", "\xE6\x97\xA5\\xc2\\x9b\\x1b.ALB"},
        {"C.UTF-8", "\xC3\xA9\xE9.ALB", "\xC3\xA9\\xe9.ALB"},
        {"C", "\xC3\xA9t\xC3\xA9.ALB", "\\xc3\\xa9t\\xc3\\xa9.ALB"},
    };
    for (const Case& c : cases) {
        const ScopedLocale locale(c.locale);
        ScratchDir folder;
        writeFile(folder.file(c.fileName), textBytes("not an album"));
        const ProgramOutcome outcome = runHeadlessProgram(folder.path());
        ASSERT_TRUE(outcome.exited);
        EXPECT_EQ(outcome.standardOutput, "Unable to open album file '" + c.shown + "'!\n") << c.locale;
    }

    const ScopedLocale utf8("C.UTF-8");
    ScratchDir folder;
    // The directory made under the photo's name blocks its extraction, so one run draws both the
    // progress window and the failure box. Hex 82 is é in code page 437: the screen holds one cell
    // for it, not the two bytes C3 A9.
    writeFile(folder.file("TRIP.ALB"), craftAlbum({{"\xC3\xA9t\xC3\xA9.gif", randomBytes(3000, 1)}}));
    ::mkdir(folder.file("\xC3\xA9t\xC3\xA9.gif").c_str(), 0755);
    const ProgramOutcome outcome = runHeadlessProgram(folder.path(), {}, {enter});
    ASSERT_TRUE(outcome.exited);
    EXPECT_TRUE(anyScreenShows(outcome, "Extracting photo '\x82t\x82.gif'..."));
    EXPECT_TRUE(anyScreenShows(outcome, "Unable to extract photo '\x82t\x82.gif'! Aborting."));
}

// The search hands the name back; the run that asked decides how to end.
TEST(AlbumSearch, GivesTheFirstAlbumsNameOrNone)
{
    struct Case {
        const char* what;
        std::vector<std::string> files;
        std::optional<std::string> found;
    };
    const Case cases[] = {
        {"empty folder", {}, std::nullopt},
        {"one album", {"A.GIF", "TRIP.ALB"}, "TRIP.ALB"},
        {"lower-case extension", {"trip.alb"}, "trip.alb"},
        {"only other files", {"TRIP.ALBX", "ALB"}, std::nullopt},
    };
    for (const Case& c : cases) {
        ScratchDir folder;
        for (const std::string& name : c.files)
            writeFile(folder.file(name), textBytes(name));
        // findAlbum takes no folder and searches the current directory. The files hold only their
        // own names as text, so a match rests on the file name, not on valid album data.
        const WorkingDirectory here(folder.path());
        EXPECT_EQ(app::findAlbum(), c.found) << c.what;
    }
}

// In a folder deeper than any path can name, the album is found, opened and
// extracted there, and the closing messages read as anywhere else.
TEST(Extraction, WorksInAFolderDeeperThanAnyPath)
{
    const std::vector<CraftedPhoto> photos = fivePhotos();
    {
        // The block ends this folder before the second one is made. Files go in and come out
        // through DeepFolder's own methods, since a full path to them would be too long to use.
        const DeepFolder deep;
        deep.writeFile("TRIP.ALB", craftAlbum(photos));
        const ProgramOutcome outcome = runHeadlessProgram(deep.path(), {});
        ASSERT_TRUE(outcome.exited);
        EXPECT_EQ(outcome.standardOutput, thankYou);
        EXPECT_EQ(outcome.status, 255);
        for (const CraftedPhoto& photo : photos)
            EXPECT_EQ(deep.readFile(photo.name), photo.data) << photo.name;
        EXPECT_EQ(deep.names(), (std::vector<std::string>{"A.GIF", "B.GIF", "C.GIF", "D.GIF", "E.GIF", "TRIP.ALB"}));
    }
    const DeepFolder deep;
    deep.writeFile("PHOTOS.ALB", textBytes("GIF89a not an album"));
    const ProgramOutcome outcome = runHeadlessProgram(deep.path(), {});
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.standardOutput, "Unable to open album file 'PHOTOS.ALB'!\n");
}

TEST(AlbumSearch, DirectoriesAndDotFilesAreNeverTakenForAnAlbum)
{
    ScratchDir folder;
    ::mkdir(folder.file("OLD.ALB").c_str(), 0755);
    // A complete album, so only the leading dot can rule it out; the directory beside it has a
    // matching name and is ruled out by its type.
    writeFile(folder.file(".HIDDEN.ALB"), craftAlbum(fivePhotos()));
    const ProgramOutcome outcome = runHeadlessProgram(folder.path(), {});
    EXPECT_EQ(outcome.standardOutput, "No photo album file found!\n");
    EXPECT_EQ(outcome.status, 255);
}

}  // namespace
}  // namespace kestrova::testing
