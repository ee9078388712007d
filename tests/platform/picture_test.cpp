// Photos as pictures: GIFs decoded by giflib to every pixel, damaged ones
// refused, and chafa's cells and text carrying the photo's colours in what
// the terminal can show.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "platform/cp437.h"
#include "platform/file_services.h"
#include "platform/picture/picture.h"
#include "sample_photos.h"
#include "support/counting_file_services.h"
#include "support/picture_colours.h"
#include "support/scratch_dir.h"

namespace kestrova::platform {
namespace {

using samples::SamplePhoto;
using testing::Bytes;

// The one GIF the damage, offset, cell and terminal tests share, so they need the first demo photo
// to be one that decodes.
const SamplePhoto sunset = samples::demoPhotos()[0];

// The bytes as a file in the folder, decoded from offset on, at most length
// bytes (all of them when -1).
std::optional<Picture> decodedFile(const testing::ScratchDir& folder, const Bytes& bytes, std::int64_t offset = 0,
                                   std::int64_t length = -1)
{
    const std::string path = folder.file("photo");
    testing::writeFile(path, bytes);
    const FileHolder file(fileServices().openReadOnly(path));
    EXPECT_TRUE(file.isOpen());
    // decodeGif is given no offset: it starts wherever the handle stands, so this seek is what
    // makes it start at the right byte.
    EXPECT_EQ(fileServices().seek(file.get(), offset, SeekOrigin::start), offset);
    // A negative length stands for the rest of the file, so 1000 bytes read from offset 300 give a
    // length of 700.
    return decodeGif(file.get(), length < 0 ? static_cast<std::int64_t>(bytes.size()) - offset : length);
}

// Needs no fixture, as it makes its own folder for each call. A failed decode comes back as a
// default Picture without a report, so it shows only in what the caller then checks.
Picture pictureOf(const SamplePhoto& photo)
{
    const testing::ScratchDir folder;
    const std::optional<Picture> picture = decodedFile(folder, samples::sampleGif(photo));
    return picture ? *picture : Picture{};
}

class Pictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so missing libraries are
        // reported once and not as many odd failures.
        ASSERT_EQ(picturesUnavailable(), std::nullopt) << "giflib and chafa must be installed (Debian: libgif7, libchafa0)";
    }

    std::optional<Picture> decoded(const Bytes& bytes, std::int64_t offset = 0, std::int64_t length = -1)
    {
        return decodedFile(folder_, bytes, offset, length);
    }

    testing::ScratchDir folder_;
};

// The pixel as the decoder should give it: the palette's colour, black where transparent.
std::array<std::uint8_t, 3> expectedPixel(const SamplePhoto& photo, int x, int y)
{
    // Compares the palette index, not the colour: another entry that happens to have the same
    // colour still counts as opaque.
    if (samples::sampleIndex(photo, x, y) == photo.transparentIndex)
        return {0, 0, 0};
    return samples::sampleColour(photo, x, y);
}

TEST_F(Pictures, EverySamplePhotoDecodesToItsOwnPixels)
{
    std::vector<SamplePhoto> photos(samples::demoPhotos().begin(), samples::demoPhotos().end());
    photos.push_back({"INTERLAC.GIF", 61, 43, 3, true});
    photos.push_back({"SEETHRU.GIF", 50, 30, 5, false, 7});
    for (const SamplePhoto& photo : photos) {
        const std::optional<Picture> picture = decoded(samples::sampleGif(photo));
        ASSERT_TRUE(picture) << photo.name;
        ASSERT_EQ(picture->width, photo.width) << photo.name;
        ASSERT_EQ(picture->height, photo.height) << photo.name;
        // The loop below finds pixels by the photo's size, so the buffer must be proved long
        // enough first. At four bytes a pixel, 61 by 43 makes 10492 bytes.
        ASSERT_EQ(picture->rgba.size(), static_cast<std::size_t>(photo.width * photo.height * 4)) << photo.name;
        // Wrong pixels are counted and reported once, since a bad decode could otherwise print
        // thousands of failures for one photo.
        int wrong = 0;
        for (int y = 0; y < photo.height; ++y) {
            for (int x = 0; x < photo.width; ++x) {
                const auto want = expectedPixel(photo, x, y);
                const std::uint8_t* got = &picture->rgba[static_cast<std::size_t>((y * photo.width + x) * 4)];
                // The fourth byte must be 0xFF for transparent pixels too: they come out as opaque
                // black, not as see-through ones.
                wrong += !std::equal(want.begin(), want.end(), got) || got[3] != 0xFF;
            }
        }
        EXPECT_EQ(wrong, 0) << photo.name;
    }
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores. The function gets its own copy of the GIF and returns the bytes to try.
struct Damage {
    const char* name;
    std::function<Bytes(Bytes)> done;
};

// Deriving from Pictures matters for more than decoded(): without its check in SetUp, missing
// libraries would also yield no picture, and each case would pass for the wrong reason.
class DamagedGif : public Pictures, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedGif, IsRefused)
{
    EXPECT_FALSE(decoded(GetParam().done(samples::sampleGif(sunset))));
}

Bytes cutTo(Bytes bytes, std::size_t length)
{
    // The smaller of the two lengths is taken because resize would otherwise pad a short file with
    // zeros instead of cutting it.
    bytes.resize(std::min(length, bytes.size()));
    return bytes;
}

// The 13 bytes of signature and logical screen, then 16 palette entries of three bytes: 61 in all.
// Cuts at 9 and 30 therefore fall in the header and in the palette.
constexpr std::size_t headerAndPalette = 13 + 16 * 3;

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedGif,
    ::testing::Values(
        Damage{"Empty", [](Bytes) { return Bytes{}; }},
        Damage{"NotAGif", [](Bytes) { return testing::textBytes("This is a text file, not a picture.\n"); }},
        Damage{"CutInTheHeader", [](Bytes gif) { return cutTo(gif, 9); }},
        Damage{"CutInThePalette", [](Bytes gif) { return cutTo(gif, 30); }},
        Damage{"CutInTheImage", [](Bytes gif) { return cutTo(gif, gif.size() / 2); }},
        Damage{"NoImageBeforeTheEnd",
               [](Bytes gif) {
                   // The end marker 0x3B follows the palette directly, so the file is closed
                   // properly and only the image is lacking.
                   Bytes cut = cutTo(gif, headerAndPalette);
                   cut.push_back(0x3B);
                   return cut;
               }},
        Damage{"ScrambledImageData",
               [](Bytes gif) {
                   // Twelve bytes on lie past the 10-byte image descriptor, the code size and the
                   // first block's length, so the damage begins in the compressed data. The last
                   // two bytes are left as they are.
                   for (std::size_t at = headerAndPalette + 12; at < gif.size() - 2; at += 7)
                       gif[at] = 0xFF;
                   return gif;
               }},
        Damage{"ALogicalScreenOfFourGigapixels",
               [](Bytes gif) {
                   // Bytes 6 to 9 are the screen's width and height, 65535 each when filled with
                   // 0xFF, or about 4.29 thousand million pixels.
                   std::fill(gif.begin() + 6, gif.begin() + 10, 0xFF);
                   return gif;
               }},
        Damage{"ZeroWide", [](Bytes gif) {
                   gif[6] = gif[7] = 0;
                   return gif;
               }}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// An image is held to the size a preview can show, whatever its logical
// screen says, and only the rows on the screen are decoded: no GIF keeps a
// preview waiting for long.
TEST_F(Pictures, AnImageIsDecodedOnlyAsFarAsItsScreenShowsIt)
{
    const SamplePhoto tall{"TALL.GIF", 400, 300, 2};
    const Bytes gif = samples::sampleGif(tall);
    constexpr std::size_t descriptor = headerAndPalette;
    // The edits below count from the image descriptor, so its marker must come straight after the
    // palette, with no extension block between.
    ASSERT_EQ(gif[descriptor], 0x2C);
    // GIF sizes are 16 bits with the low byte first: 400 is 0x0190 and is stored as 0x90, 0x01.
    const auto setSize = [](Bytes& bytes, std::size_t at, int width, int height) {
        bytes[at] = static_cast<std::uint8_t>(width);
        bytes[at + 1] = static_cast<std::uint8_t>(width >> 8);
        bytes[at + 2] = static_cast<std::uint8_t>(height);
        bytes[at + 3] = static_cast<std::uint8_t>(height >> 8);
    };
    // The counter stands in for the file services during this one decode. The sum of the recorded
    // reads is returned, the picture through the reference.
    const auto bytesRead = [&](const Bytes& bytes, std::optional<Picture>& picture) {
        testing::CountingFileServices counting;
        const ScopedFileServices scoped(counting);
        picture = decoded(bytes);
        std::size_t total = 0;
        for (const auto& transfer : counting.reads())
            total += transfer.second;
        return total;
    };

    Bytes shortScreen = gif;
    // Only the screen shrinks; the image still claims 300 rows. Ten of them are a thirtieth, so a
    // limit of half the file leaves ample room for reading ahead.
    setSize(shortScreen, 6, 400, 10);
    std::optional<Picture> picture;
    EXPECT_LT(bytesRead(shortScreen, picture), gif.size() / 2);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, 400);
    ASSERT_EQ(picture->height, 10);
    const Picture whole = pictureOf(tall);
    // Rows are stored from the top, so the short picture's 400 * 10 * 4 = 16000 bytes must match
    // the beginning of the whole one.
    EXPECT_TRUE(std::equal(picture->rgba.begin(), picture->rgba.end(), whole.rgba.begin()));

    Bytes hugeImage = gif;
    setSize(hugeImage, 6, 1, 1);
    // The image's width and height come five bytes into its descriptor, after the marker and the
    // left and top positions.
    setSize(hugeImage, descriptor + 5, 65535, 65535);
    EXPECT_LT(bytesRead(hugeImage, picture), gif.size() / 2);
    EXPECT_FALSE(picture);
}

// As inside an album: from its offset, and never past its length.
TEST_F(Pictures, AGifAmongOtherBytesIsReadFromItsPlaceAndWithinItsLength)
{
    const Bytes gif = samples::sampleGif(sunset);
    Bytes held = testing::randomBytes(300, 1);
    held.insert(held.end(), gif.begin(), gif.end());
    const Bytes after = testing::randomBytes(100, 2);
    held.insert(held.end(), after.begin(), after.end());

    const std::optional<Picture> picture = decoded(held, 300, static_cast<std::int64_t>(gif.size()));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->rgba, pictureOf(sunset).rgba);
    // The missing 100 bytes are still there in the file, so a decoder reading past its length
    // would succeed here.
    EXPECT_FALSE(decoded(held, 300, static_cast<std::int64_t>(gif.size()) - 100));
}

struct Fit {
    int width, height;
    CellArea bounds, fitted;
};

// Cells twice as tall as wide: a 3:2 picture takes three columns a row.
TEST_F(Pictures, FittingKeepsTheAspectAndFillsOneBound)
{
    // Columns are rows * 2 * width / height, rounded down: 640x480 in 23 rows gives 61.3, so 61.
    // Where the columns run out first, rows follow from them: 400x20 in 78 columns gives 1.95, so
    // 1.
    for (const Fit& fit : {Fit{96, 64, {78, 23}, {69, 23}}, Fit{640, 480, {78, 23}, {61, 23}},
                           Fit{64, 96, {78, 23}, {30, 23}}, Fit{400, 20, {78, 23}, {78, 1}},
                           Fit{10, 10, {78, 23}, {46, 23}}, Fit{640, 480, {80, 100000}, {80, 30}}}) {
        // No pixels are supplied, as the fit must depend on the sizes alone.
        Picture picture{fit.width, fit.height, {}};
        EXPECT_EQ(fitPicture(picture, fit.bounds), fit.fitted) << fit.width << "x" << fit.height;
    }
}

TEST_F(Pictures, CellsCarryThePhotosColours)
{
    for (const SamplePhoto& photo : samples::demoPhotos()) {
        const Picture picture = pictureOf(photo);
        const CellArea area = fitPicture(picture, {78, 23});
        const std::vector<ScreenCell> cells = pictureCells(picture, area, {256, true});
        ASSERT_EQ(cells.size(), static_cast<std::size_t>(area.columns * area.rows)) << photo.name;
        EXPECT_LT(testing::meanCellDistance(cells, area.columns, photo), 3) << photo.name;
    }
}

struct Reach {
    CellCapabilities capabilities;
    int lowestColour;
};

// 240 of the 256 colours (0-15 follow the terminal's theme), chafa's 16 or 8,
// and block symbols (with the nearest PC glyph) or ASCII.
TEST_F(Pictures, CellsUseOnlyWhatTheTerminalShows)
{
    const Picture picture = pictureOf(sunset);
    for (const Reach& reach : {Reach{{256, true}, 16}, Reach{{256, false}, 16}, Reach{{16, true}, 0},
                               Reach{{8, false}, 0}}) {
        const CellCapabilities& capabilities = reach.capabilities;
        int outside = 0;
        for (const ScreenCell& cell : pictureCells(picture, {40, 12}, capabilities)) {
            const bool inRange = cell.foreground >= reach.lowestColour && cell.foreground < capabilities.colours &&
                                 cell.background >= reach.lowestColour && cell.background < capabilities.colours;
            // With Unicode, symbol holds the code point and character its PC glyph, or
            // missingGlyph where there is none. Without it, symbol is 0 and character is printable
            // ASCII.
            const bool shape = capabilities.unicode
                                   ? cell.symbol >= 0x20 && cell.character == cp437FromUnicode(cell.symbol).value_or(missingGlyph)
                                   : cell.symbol == 0 && cell.character >= 0x20 && cell.character < 0x7F;
            outside += !cell.picture || !inRange || !shape;
        }
        EXPECT_EQ(outside, 0) << capabilities.colours << " colours, unicode " << capabilities.unicode;
    }
}

struct PrintedFor {
    const char* colourTerm;  // null: unset
    bool unicode;
    const char* colourSequence;
};

// For an xterm: 256 colours, or 24-bit ones where COLORTERM says so; only
// ASCII without Unicode.
TEST_F(Pictures, TextForATerminalHasARowALine)
{
    const Picture picture = pictureOf(sunset);
    // The row bound is too large to matter, so the width of 40 alone decides the height, as it
    // does for pictureText below.
    const CellArea area = fitPicture(picture, {40, 100000});
    ::setenv("TERM", "xterm-256color", 1);
    // COLORTERM is set or cleared for each case, so neither the caller's environment nor the case
    // before can choose the colours.
    for (const PrintedFor& printed : {PrintedFor{nullptr, true, "\033[38;5;"}, PrintedFor{nullptr, false, "\033[38;5;"},
                                      PrintedFor{"truecolor", true, "\033[38;2;"}}) {
        if (printed.colourTerm)
            ::setenv("COLORTERM", printed.colourTerm, 1);
        else
            ::unsetenv("COLORTERM");
        const std::string text = pictureText(picture, 40, printed.unicode);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), area.rows);
        EXPECT_NE(text.find(printed.colourSequence), std::string::npos) << printed.colourSequence;
        // Escape sequences are plain ASCII, so a byte with its top bit set can come only from a
        // UTF-8 symbol.
        const bool eightBit = std::any_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; });
        EXPECT_EQ(eightBit, printed.unicode);
    }
    ::unsetenv("COLORTERM");
}

}  // namespace
}  // namespace kestrova::platform
