/*
 * Turns a VGA text attribute byte into terminal colour numbers. colourDepth picks one of three
 * palette sizes from the terminal's colour count, and cursesColour splits the byte and maps both
 * halves for that size: to the nearest colour cube entry, or by exchanging red and blue to get the
 * ANSI number.
 */
#include "platform/ncurses/vga_colours.h"

#include <array>
#include <cstdlib>

namespace kestrova::platform::ncurses {
namespace {

struct Rgb {
    int red, green, blue;
};

// The VGA text palette, in VGA order (blue is 1, red is 4).
constexpr Rgb vgaPalette[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// ANSI order has red and blue (and so cyan and brown) the other way round.
constexpr int ansiOfVga[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int cubeLevels[6] = {0, 95, 135, 175, 215, 255};

int nearestCubeStep(int level)
{
    int best = 0;
    for (int step = 1; step < 6; ++step) {
        if (std::abs(cubeLevels[step] - level) < std::abs(cubeLevels[best] - level))
            best = step;
    }
    return best;
}

// The cube starts at 16, with red counting 36 a step, green 6 and blue 1. Brown (170, 85, 0) is
// nearest to levels 175, 95 and 0, steps 3, 1 and 0, so it becomes 16 + 108 + 6 + 0 = 130.
int nearestCube(int vga)
{
    const Rgb& rgb = vgaPalette[vga];
    return 16 + 36 * nearestCubeStep(rgb.red) + 6 * nearestCubeStep(rgb.green) + nearestCubeStep(rgb.blue);
}

// Every cell's colours are looked up: the sixteen answers are worked out once.
int cubeColour(int vga)
{
    static const std::array<int, 16> cube = [] {
        std::array<int, 16> colours{};
        for (int colour = 0; colour < 16; ++colour)
            colours[static_cast<std::size_t>(colour)] = nearestCube(colour);
        return colours;
    }();
    return cube[static_cast<std::size_t>(vga & 15)];
}

int sixteenColour(int vga)
{
    // Only the low three bits change order; the bright bit keeps its value of 8, so VGA 12 (bright
    // red) becomes 1 + 8 = 9.
    return ansiOfVga[vga & 7] + (vga & 8);
}

}  // namespace

std::optional<ColourDepth> colourDepth(int terminalColours)
{
    if (terminalColours >= 256)
        return ColourDepth::cube;
    if (terminalColours >= 16)
        return ColourDepth::sixteen;
    if (terminalColours >= 8)
        return ColourDepth::eight;
    return std::nullopt;
}

CursesColour cursesColour(std::uint8_t attribute, ColourDepth depth)
{
    const int foreground = attribute & 0x0F;
    const int background = (attribute >> 4) & 0x07;
    switch (depth) {
    case ColourDepth::cube:
        return {cubeColour(foreground), cubeColour(background), false};
    case ColourDepth::sixteen:
        return {sixteenColour(foreground), sixteenColour(background), false};
    case ColourDepth::eight:
        break;
    }
    // Attribute 0x1E has foreground 14 and background 1: it gives foreground 3, background 4, and
    // bold for the bright bit.
    return {ansiOfVga[foreground & 7], ansiOfVga[background], (foreground & 8) != 0};
}

}  // namespace kestrova::platform::ncurses
