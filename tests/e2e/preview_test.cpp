// The builder's F3 preview in tmux at 80x25: each of the demo's sample
// photos in 256 colours, looking like its picture, and the screen back as it
// was after a key, every cell's colours included; under LANG=C in ASCII
// symbols; on an 80x24 or a larger terminal as tall as it is.
// kestrova-album show as wide as its terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "program_pane.h"
#include "sample_photos.h"
#include "support/album_bytes.h"
#include "support/picture_colours.h"

namespace kestrova::testing {
namespace {

const std::string builderTitle = " Photo Album Builder ";
constexpr char32_t topLeft = U'\u2554';
constexpr char32_t topRight = U'\u2557';

struct PreviewShown {
    const samples::SamplePhoto* photo = nullptr;
    int top = 0;  // the picture's first cell, inside the frame
    int left = 0;
    int rows = 0;
    int columns = 0;
};

std::u32string rowCharacters(const PaneRow& row)
{
    std::u32string characters;
    for (const PaneCell& cell : row)
        characters += cell.lineDrawing && cell.character == U'l' ? topLeft
                      : cell.lineDrawing && cell.character == U'k' ? topRight
                                                                   : cell.character;
    return characters;
}

// The demo photo whose name stands on the top frame line, and the picture
// inside the frame: between its corners, down to the line of its sizes.
PreviewShown previewOn(const std::vector<PaneRow>& cells)
{
    for (int row = 0; row < static_cast<int>(cells.size()); ++row) {
        const std::u32string line = rowCharacters(cells[static_cast<std::size_t>(row)]);
        for (const samples::SamplePhoto& photo : samples::demoPhotos()) {
            const std::string title = std::string(" ") + photo.name + " ";
            if (line.find(std::u32string(title.begin(), title.end())) == std::u32string::npos)
                continue;
            const std::size_t left = line.find(topLeft);
            const std::size_t right = line.find(topRight);
            const std::string sizes = " " + std::to_string(photo.width) + "x" + std::to_string(photo.height) + " pixels";
            for (int bottom = row + 1; bottom < static_cast<int>(cells.size()); ++bottom) {
                if (rowCharacters(cells[static_cast<std::size_t>(bottom)]).find(std::u32string(sizes.begin(), sizes.end())) !=
                        std::u32string::npos &&
                    left != std::u32string::npos && right != std::u32string::npos)
                    return {&photo, row + 1, static_cast<int>(left) + 1, bottom - row - 1,
                            static_cast<int>(right - left) - 1};
            }
        }
    }
    return {};
}

// Empty when every cell, characters and colours, is as it was; else the first that is not.
std::string changedCell(const std::vector<PaneRow>& now, const std::vector<PaneRow>& before)
{
    const std::size_t rows = std::max(now.size(), before.size());
    for (std::size_t row = 0; row < rows; ++row) {
        const std::size_t columns = std::max(row < now.size() ? now[row].size() : 0, row < before.size() ? before[row].size() : 0);
        for (std::size_t column = 0; column < columns; ++column) {
            const PaneCell a = cellAt(now, static_cast<int>(row), static_cast<int>(column));
            const PaneCell b = cellAt(before, static_cast<int>(row), static_cast<int>(column));
            if (!(a == b))
                return "row " + std::to_string(row) + " column " + std::to_string(column) + ": U+" +
                       std::to_string(static_cast<int>(a.character)) + " in " + std::to_string(a.foreground) + "/" +
                       std::to_string(a.background) + ", was U+" + std::to_string(static_cast<int>(b.character)) +
                       " in " + std::to_string(b.foreground) + "/" + std::to_string(b.background);
        }
    }
    return "";
}

// Where a mark list puts the text cursor: on the mark, "[X]  " before the name.
ScreenSpot markOf(ScreenSpot name) { return {name.row, name.column - 4}; }

// A click puts the photo's column cursor on it.
void focusPhoto(ProgramPane& pane, ScreenSpot name)
{
    ASSERT_TRUE(name.found());
    pane.click(name);
    ASSERT_TRUE(pane.cursorAt(markOf(name)));
}

// q closes the preview: the dialog is back with the cursor on the photo,
// every cell as it was, the blanks around the dialog in the terminal's own
// colours among them.
void expectClosedAsBefore(ProgramPane& pane, ScreenSpot name, const std::vector<PaneRow>& before)
{
    pane.keys({"q"});
    ASSERT_TRUE(pane.shows(builderTitle));
    ASSERT_TRUE(pane.cursorAt(markOf(name)));
    EXPECT_EQ(changedCell(pane.cells(), before), "");
}

class RealPreview : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        for (const samples::SamplePhoto& photo : samples::demoPhotos())
            writeFile(folder_.file(photo.name), samples::sampleGif(photo));
    }
};

// Each photo in turn: a click puts its column's cursor on it, F3 shows it,
// q closes it, and the dialog is back cell for cell with the cursor there.
TEST_F(RealPreview, EverySamplePhotoLooksLikeItsPictureInTwoHundredFiftySixColours)
{
    ProgramPane pane(folder_.path(), quoted(kestrovaProgram) + " build");
    ASSERT_TRUE(pane.shows("Enter file name"));
    for (const samples::SamplePhoto& photo : samples::demoPhotos()) {
        SCOPED_TRACE(photo.name);
        const ScreenSpot name = pane.find(photo.name);
        ASSERT_NO_FATAL_FAILURE(focusPhoto(pane, name));
        const std::vector<PaneRow> closed = pane.cells();

        pane.keys({"F3"});
        ASSERT_TRUE(pane.hides(builderTitle)) << "no preview came";
        // The window comes in one frame; it is all there once its sizes are.
        ASSERT_TRUE(pane.shows(" pixels, "));
        const std::vector<PaneRow> cells = pane.cells();
        const PreviewShown shown = previewOn(cells);
        ASSERT_EQ(shown.photo, &photo) << "not this photo's name on the frame";
        const std::vector<platform::ScreenCell> picture =
            shownPicture(cells, shown.top, shown.left, shown.rows, shown.columns);
        EXPECT_LT(meanCellDistance(picture, shown.columns, photo), 3);
        int notCube = 0;
        for (int row = shown.top; row < shown.top + shown.rows; ++row) {
            for (int column = shown.left; column < shown.left + shown.columns; ++column) {
                const PaneCell cell = cellAt(cells, row, column);
                notCube += cell.background < 16 || (cell.character != U' ' && cell.foreground < 16);
            }
        }
        EXPECT_EQ(notCube, 0) << "colours outside the 240 that themes leave alone";

        expectClosedAsBefore(pane, name, closed);
    }
    pane.keys({"Escape"});
    EXPECT_TRUE(pane.endsWith({}, 0));
}

TEST_F(RealPreview, UnderLangCThePictureIsInAsciiSymbols)
{
    ProgramPane pane(folder_.path(), "LANG=C " + quoted(kestrovaProgram) + " build");
    ASSERT_TRUE(pane.shows("Enter file name"));
    pane.keys({"Tab", "F3"});
    ASSERT_TRUE(pane.shows(" pixels, "));
    const std::vector<PaneRow> cells = pane.cells();
    const PreviewShown shown = previewOn(cells);
    ASSERT_TRUE(shown.photo);
    int notAscii = 0;
    for (int r = shown.top; r < shown.top + shown.rows; ++r) {
        for (int c = shown.left; c < shown.left + shown.columns; ++c) {
            const PaneCell cell = cellAt(cells, r, c);
            notAscii += cell.lineDrawing || cell.character < U' ' || cell.character > U'~';
        }
    }
    EXPECT_EQ(notAscii, 0);
    EXPECT_LT(meanCellDistance(shownPicture(cells, shown.top, shown.left, shown.rows, shown.columns), shown.columns,
                               *shown.photo),
              3);
    pane.keys({"q"});
    ASSERT_TRUE(pane.shows(builderTitle));
    pane.keys({"Escape"});
    EXPECT_TRUE(pane.endsWith({}, 0));
}

// A square and a tall photo take every row the terminal has inside the
// frame: at 80x24 no notice asks for a 25th row, and a larger terminal gives
// a larger picture. The screen comes back as it was.
struct PaneSize {
    const char* name;
    const char* terminal;
    int columns;
    int rows;
};

class PreviewOnATerminal : public RealPreview, public ::testing::WithParamInterface<PaneSize> {};

TEST_P(PreviewOnATerminal, TakesItsRows)
{
    const PaneSize& size = GetParam();
    ProgramPane pane(folder_.path(), quoted(kestrovaProgram) + " build", size.terminal, size.columns, size.rows);
    ASSERT_TRUE(pane.shows("Enter file name"));
    for (const char* photo : {"ORCHARD.GIF", "LIGHTHSE.GIF"}) {
        SCOPED_TRACE(photo);
        const ScreenSpot name = pane.find(photo);
        ASSERT_NO_FATAL_FAILURE(focusPhoto(pane, name));
        const std::vector<PaneRow> closed = pane.cells();

        pane.keys({"F3"});
        ASSERT_TRUE(pane.shows(" pixels, ")) << "no preview came";
        for (const std::string& line : pane.lines())
            EXPECT_EQ(line.find("needs a terminal"), std::string::npos) << line;
        const PreviewShown shown = previewOn(pane.cells());
        ASSERT_TRUE(shown.photo);
        EXPECT_EQ(shown.photo->name, std::string(photo));
        EXPECT_EQ(shown.rows, size.rows - 2);

        expectClosedAsBefore(pane, name, closed);
    }
    pane.keys({"Escape"});
    EXPECT_TRUE(pane.endsWith({}, 0));
}

INSTANTIATE_TEST_SUITE_P(Sizes, PreviewOnATerminal,
                         ::testing::Values(PaneSize{"Xterm80x24", "TERM=xterm-256color", 80, 24},
                                           PaneSize{"EightColours80x24", "TERM=xterm", 80, 24},
                                           PaneSize{"Xterm100x40", "TERM=xterm-256color", 100, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

// In a 60-column pane: the 20 rows that a 3:2 picture 60 columns wide takes,
// in block symbols (the pane's locale is UTF-8).
TEST_F(RealPreview, ShowDrawsAsWideAsItsTerminal)
{
    const samples::SamplePhoto& sunset = samples::demoPhotos()[0];
    writeFile(folder_.file("THE.ALB"), craftAlbum({{sunset.name, samples::sampleGif(sunset)}}));
    ProgramPane pane(folder_.path(), quoted(albumProgram) + " show THE.ALB SUNSET.GIF", colourTerminal, 60, 25);
    ASSERT_TRUE(pane.shows("status=0"));
    const std::vector<PaneRow> cells = pane.cells();
    ASSERT_GE(cells.size(), 21u);
    EXPECT_TRUE(rowCharacters(cells[20]).starts_with(U"status=0"));
    int blocks = 0;
    for (int row = 0; row < 20; ++row) {
        EXPECT_FALSE(cells[static_cast<std::size_t>(row)].empty()) << "row " << row;
        for (const PaneCell& cell : cells[static_cast<std::size_t>(row)])
            blocks += cell.character >= U'\u2500' && cell.character <= U'\u259F';
    }
    EXPECT_GT(blocks, 0);
    EXPECT_LT(meanCellDistance(shownPicture(cells, 0, 0, 20, 60), 60, sunset), 3);
}

}  // namespace
}  // namespace kestrova::testing
