#include <gtest/gtest.h>

#include "platform/ncurses/vga_colours.h"

namespace kestrova::platform::ncurses {
namespace {

struct ColourCase {
    std::uint8_t attribute;
    CursesColour eight, sixteen, cube;
};

// Curses numbers: 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta,
// 6 cyan, 7 white, 8-15 the bright ones; 16-231 the 6x6x6 cube.
const ColourCase colourCases[] = {
    {0x07, {7, 0, false}, {7, 0, false}, {145, 16, false}},    // light grey on black
    {0x17, {7, 4, false}, {7, 4, false}, {145, 19, false}},    // light grey on blue
    {0x1F, {7, 4, true}, {15, 4, false}, {231, 19, false}},    // white on blue
    {0x30, {0, 6, false}, {0, 6, false}, {16, 37, false}},     // black on cyan
    {0x37, {7, 6, false}, {7, 6, false}, {145, 37, false}},    // light grey on cyan
    {0x71, {4, 7, false}, {4, 7, false}, {19, 145, false}},    // blue on light grey
    {0x74, {1, 7, false}, {1, 7, false}, {124, 145, false}},   // red on light grey
    {0x06, {3, 0, false}, {3, 0, false}, {130, 16, false}},    // brown: 0xAA, 0x55, 0x00
    {0x0E, {3, 0, true}, {11, 0, false}, {227, 16, false}},    // yellow
    {0x08, {0, 0, true}, {8, 0, false}, {59, 16, false}},      // dark grey
    {0x5D, {5, 5, true}, {13, 5, false}, {207, 127, false}},   // light magenta on magenta
    {0x29, {4, 2, true}, {12, 2, false}, {63, 34, false}},     // light blue on green
    {0x4C, {1, 1, true}, {9, 1, false}, {203, 124, false}},    // light red on red
    {0x0B, {6, 0, true}, {14, 0, false}, {87, 16, false}},     // light cyan
    {0x0A, {2, 0, true}, {10, 0, false}, {83, 16, false}},     // light green
    {0x9E, {3, 4, true}, {11, 4, false}, {227, 19, false}},    // blink bit ignored: yellow on blue
};

TEST(VgaColours, EachDepthShowsTheVgaColour)
{
    for (const ColourCase& colourCase : colourCases) {
        SCOPED_TRACE(::testing::Message() << "attribute 0x" << std::hex << int(colourCase.attribute));
        EXPECT_EQ(cursesColour(colourCase.attribute, ColourDepth::eight), colourCase.eight);
        EXPECT_EQ(cursesColour(colourCase.attribute, ColourDepth::sixteen), colourCase.sixteen);
        EXPECT_EQ(cursesColour(colourCase.attribute, ColourDepth::cube), colourCase.cube);
    }
}

TEST(VgaColours, DepthFollowsTheTerminalsColourCount)
{
    EXPECT_EQ(colourDepth(0), std::nullopt);
    EXPECT_EQ(colourDepth(2), std::nullopt);
    EXPECT_EQ(colourDepth(8), ColourDepth::eight);
    EXPECT_EQ(colourDepth(16), ColourDepth::sixteen);
    EXPECT_EQ(colourDepth(88), ColourDepth::sixteen);
    EXPECT_EQ(colourDepth(256), ColourDepth::cube);
    EXPECT_EQ(colourDepth(1 << 24), ColourDepth::cube);
}

}  // namespace
}  // namespace kestrova::platform::ncurses
