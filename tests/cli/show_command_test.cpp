// kestrova-album show: a sound photo drawn for the terminal TERM names, a
// damaged one or one that is no GIF refused with nothing drawn, and no
// width guessed for a pipe.
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "album_command_fixture.h"
#include "cli/command_line.h"
#include "sample_photos.h"
#include "support/album_bytes.h"
#include "support/pane_capture.h"
#include "support/picture_colours.h"

namespace kestrova::testing {
namespace {

// Runs show on an album holding one real picture and one photo that is plain text, and checks
// either the drawing, parsed back into rows of cells, or the refusal. The fixture fixes the
// terminal and locale variables before each run, because the child process inherits them and the
// drawing depends on them. Refusals come from a table that can damage the album first. The last
// test calls the command line parser directly, without a child process.
constexpr int photoFailed = 1;
constexpr int usageError = 2;

// Serves twice: encoded as the album's photo, and as the reference the drawn colours are measured
// against.
const samples::SamplePhoto sunset = samples::demoPhotos()[0];

// An environment variable set, or unset, for one scope.
class ScopedVariable {
public:
    // Keeps the name's pointer and not a copy, so the name must outlive the object, as a string
    // literal does.
    ScopedVariable(const char* name, const char* value) : name_(name)
    {
        // The old value is copied before the change below, since setenv and unsetenv may
        // invalidate the pointer getenv returned.
        if (const char* was = std::getenv(name))
            previous_ = was;
        // A null value means unset, which differs from setting an empty string.
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // Nested objects for one variable unwind in reverse order, each restoring what it found.
    ~ScopedVariable() { previous_ ? ::setenv(name_, previous_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    // Empty when the variable did not exist, so that the destructor removes it rather than leaving
    // it blank.
    std::optional<std::string> previous_;
};

class ShowCommand : public AlbumCommand {
protected:
    void SetUp() override
    {
        // NOTES.GIF is stored soundly but is no picture, which separates a failed drawing from a
        // damaged entry. It is last in the album, so cutting the end harms it alone.
        album_ = craftAlbum({{"SUNSET.GIF", samples::sampleGif(sunset)}, {"NOTES.GIF", textBytes("not a picture\n")}});
        writeFile(folder.file("THE.ALB"), album_);
    }

    Bytes album_;
    // These three are set when the fixture is built, before any run, and restored when it is
    // destroyed. COLORTERM is removed so that the developer's own terminal cannot change the
    // colours, and LC_ALL overrides the other locale variables.
    ScopedVariable term_{"TERM", "xterm-256color"};
    ScopedVariable colourTerm_{"COLORTERM", nullptr};
    ScopedVariable locale_{"LC_ALL", "C.UTF-8"};
};

TEST_F(ShowCommand, DrawsASoundPhotoAsWideAsAskedInItsColours)
{
    // Standard output is captured and is no terminal, so the width has to be given.
    const CommandOutcome shown = run({"show", "THE.ALB", "SUNSET.GIF", "--width", "40"});
    EXPECT_EQ(shown.exitStatus, 0);
    EXPECT_EQ(shown.err, "");
    const std::vector<PaneRow> rows = parsePaneCapture(shown.out);
    // 40 columns at 3:2 make a height of 26.7 column widths, and a cell is two of those tall, so
    // 13 whole rows fit. A wrong count ends the test here, because the comparison below reads all
    // 13.
    ASSERT_EQ(rows.size(), 13u) << "a 3:2 picture, 40 columns wide, on cells twice as tall as wide";
    for (const PaneRow& row : rows)
        EXPECT_EQ(row.size(), 40u);
    // Symbols and palette colours only approximate the picture, so a small mean distance is
    // allowed.
    EXPECT_LT(meanCellDistance(shownPicture(rows, 0, 0, 13, 40), 40, sunset), 3);
    EXPECT_EQ(readFile(folder.file("THE.ALB")), album_);
}

// Block symbols in a UTF-8 locale, ASCII ones in any other.
TEST_F(ShowCommand, TheLocaleChoosesTheSymbols)
{
    for (const auto& [locale, unicode] : {std::pair{"C.UTF-8", true}, std::pair{"C", false}}) {
        // Covers the fixture's LC_ALL for one pass of the loop and gives it back at the end.
        const ScopedVariable chosen("LC_ALL", locale);
        const CommandOutcome shown = run({"show", "THE.ALB", "SUNSET.GIF", "--width", "20"});
        EXPECT_EQ(shown.exitStatus, 0);
        EXPECT_FALSE(shown.out.empty());
        // Every byte of a character outside ASCII has its high bit set in UTF-8, so one such byte
        // is enough to tell block symbols from ASCII ones.
        EXPECT_EQ(std::any_of(shown.out.begin(), shown.out.end(), [](char c) { return (c & 0x80) != 0; }), unicode)
            << locale;
    }
}

struct Refusal {
    const char* name;
    std::vector<std::string> arguments;
    // Null leaves the album as SetUp wrote it.
    void (*damage)(Bytes& album);
    int status;
    const char* message;
};

class ShowRefuses : public ShowCommand, public ::testing::WithParamInterface<Refusal> {};

TEST_P(ShowRefuses, WithNothingDrawn)
{
    const Refusal& refusal = GetParam();
    // SetUp has already written the sound album, so a damaged one must be written over it before
    // the run.
    if (refusal.damage) {
        refusal.damage(album_);
        writeFile(folder.file("THE.ALB"), album_);
    }
    const CommandOutcome outcome = run(refusal.arguments);
    EXPECT_EQ(outcome.exitStatus, refusal.status);
    // A refusal must come before the first byte of the drawing, not after part of it.
    EXPECT_EQ(outcome.out, "");
    EXPECT_NE(outcome.err.find(refusal.message), std::string::npos) << outcome.err;
}

// The first case flips one bit of byte 700 of SUNSET.GIF's data, past 128 bytes of header and 128
// of entry, so the picture must be longer than that. The second leaves 11 of the 14 bytes of
// NOTES.GIF. Widths 0 and 1001 lie just outside the range on either side.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShowRefuses,
    ::testing::Values(
        Refusal{"ADamagedPhoto", {"show", "THE.ALB", "SUNSET.GIF", "--width", "40"},
                [](Bytes& album) { album[128 + 128 + 700] ^= 0x20; }, photoFailed,
                "'SUNSET.GIF' is damaged: its entry, length or checksum does not match"},
        Refusal{"ACutPhoto", {"show", "THE.ALB", "NOTES.GIF", "--width", "40"},
                [](Bytes& album) { album.resize(album.size() - 3); }, photoFailed, "'NOTES.GIF' is damaged"},
        Refusal{"ASoundPhotoThatIsNoGif", {"show", "THE.ALB", "NOTES.GIF", "--width", "40"}, nullptr, photoFailed,
                "'NOTES.GIF' is not a GIF picture that can be drawn"},
        Refusal{"APhotoNotInTheAlbum", {"show", "THE.ALB", "sunrise.gif", "--width", "40"}, nullptr, photoFailed,
                "no photo 'sunrise.gif' in 'THE.ALB'"},
        Refusal{"NoSuchAlbum", {"show", "NONE.ALB", "SUNSET.GIF", "--width", "40"}, nullptr, 3,
                "cannot open 'NONE.ALB': no such file"},
        Refusal{"NoWidthForAPipe", {"show", "THE.ALB", "SUNSET.GIF"}, nullptr, usageError,
                "standard output is not a terminal: give the picture's width with --width N"},
        Refusal{"AWidthOfNothing", {"show", "THE.ALB", "SUNSET.GIF", "--width", "0"}, nullptr, usageError,
                "show takes --width N after the photo, N from 1 to 1000"},
        Refusal{"AWidthTooLarge", {"show", "THE.ALB", "SUNSET.GIF", "--width", "1001"}, nullptr, usageError,
                "show takes --width N"},
        Refusal{"AWidthBeforeThePhoto", {"show", "THE.ALB", "--width", "40", "SUNSET.GIF"}, nullptr, usageError,
                "show takes --width N"},
        Refusal{"APhotoMissing", {"show", "THE.ALB"}, nullptr, usageError, "wrong number of arguments for show"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ShowLine {
    std::vector<std::string> arguments;
    std::string photo;
    // 0 stands for no width given, which a user cannot ask for, as show refuses --width 0.
    int width;
};

// The photo is a name whatever it looks like; a width follows it.
TEST(ShowCommandLine, TakesThePhotoAndAWidth)
{
    // In the third line --width stands where the photo belongs and is taken as its name, so no
    // number is missed.
    for (const ShowLine& line : {ShowLine{{"show", "A.ALB", "P.GIF"}, "P.GIF", 0},
                                 ShowLine{{"show", "A.ALB", "P.GIF", "--width", "80"}, "P.GIF", 80},
                                 ShowLine{{"show", "A.ALB", "--width"}, "--width", 0},
                                 ShowLine{{"show", "A.ALB", "P.GIF", "--width", "1000"}, "P.GIF", 1000}}) {
        SCOPED_TRACE(::testing::PrintToString(line.arguments));
        const cli::ParsedCommandLine parsed = cli::parseCommandLine(line.arguments);
        // Stops here on failure, since the next line dereferences the command.
        ASSERT_TRUE(parsed.command) << parsed.problem;
        EXPECT_EQ(parsed.command->name, "show");
        EXPECT_EQ(parsed.invocation.album, "A.ALB");
        EXPECT_EQ(parsed.invocation.photos, std::vector<std::string>{line.photo});
        EXPECT_EQ(parsed.invocation.width, line.width);
    }
}

}  // namespace
}  // namespace kestrova::testing
