#pragma once
// Whether picture cells carry the colours of the photo they show: the
// terminal colour numbers as an xterm shows them, measured against the
// sample photo's own pixels.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/terminal.h"
#include "sample_photos.h"
#include "support/pane_capture.h"

namespace kestrova::testing {

using Rgb = std::array<double, 3>;

// Colour numbers 16-255: the 6x6x6 cube and the grey ramp, the same on every
// xterm-like terminal; 0-15 in xterm's default palette.
inline Rgb xtermColour(int number)
{
    constexpr int basic[16][3] = {{0, 0, 0},       {205, 0, 0},     {0, 205, 0},     {205, 205, 0},
                                  {0, 0, 238},     {205, 0, 205},   {0, 205, 205},   {229, 229, 229},
                                  {127, 127, 127}, {255, 0, 0},     {0, 255, 0},     {255, 255, 0},
                                  {92, 92, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    if (number < 16)
        return {double(basic[number][0]), double(basic[number][1]), double(basic[number][2])};
    if (number >= 232) {
        const double grey = 8 + 10 * (number - 232);
        return {grey, grey, grey};
    }
    constexpr int levels[6] = {0, 95, 135, 175, 215, 255};
    const int cube = number - 16;
    return {double(levels[cube / 36]), double(levels[cube / 6 % 6]), double(levels[cube % 6])};
}

inline double colourDistance(const Rgb& a, const Rgb& b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// The mean colour of the photo's pixels under a cell of a columns x rows picture.
inline Rgb meanColourUnder(const samples::SamplePhoto& photo, int column, int row, int columns, int rows)
{
    Rgb sum{};
    int count = 0;
    for (int y = row * photo.height / rows; y < std::max((row + 1) * photo.height / rows, row * photo.height / rows + 1); ++y) {
        for (int x = column * photo.width / columns;
             x < std::max((column + 1) * photo.width / columns, column * photo.width / columns + 1); ++x) {
            const auto colour = samples::sampleColour(photo, x, y);
            for (int at = 0; at < 3; ++at)
                sum[static_cast<std::size_t>(at)] += colour[static_cast<std::size_t>(at)];
            ++count;
        }
    }
    return {sum[0] / count, sum[1] / count, sum[2] / count};
}

// How near the 240 colours that themes leave alone (16-255) come to a colour.
inline double nearestCubeDistance(const Rgb& colour)
{
    double nearest = 1000;
    for (int number = 16; number < 256; ++number)
        nearest = std::min(nearest, colourDistance(xtermColour(number), colour));
    return nearest;
}

// Over the picture cells of a picture of the photo (row by row, columns
// wide), how much farther on average the nearer of each cell's two colours
// lies from the mean colour of the pixels under it than the nearest of the
// 240 colours does (0 to 441): 0 for cells as close as the palette allows.
// Cells that are no picture's are left out.
inline double meanCellDistance(const std::vector<platform::ScreenCell>& cells, int columns,
                               const samples::SamplePhoto& photo)
{
    const int rows = static_cast<int>(cells.size()) / columns;
    double total = 0;
    int counted = 0;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const platform::ScreenCell& cell = cells[static_cast<std::size_t>(row * columns + column)];
            if (!cell.picture)
                continue;
            const Rgb under = meanColourUnder(photo, column, row, columns, rows);
            const double nearer = std::min(colourDistance(xtermColour(cell.foreground), under),
                                           colourDistance(xtermColour(cell.background), under));
            total += nearer - nearestCubeDistance(under);
            ++counted;
        }
    }
    return counted > 0 ? total / counted : 1000;
}

// The cells of a rectangle of a pane (or of printed text), as picture cells
// of the colour numbers they show; a colour left to the terminal's default
// counts as the cell's other one. Where tmux left a line's blank end out, the
// cells are no picture's.
inline std::vector<platform::ScreenCell> shownPicture(const std::vector<PaneRow>& shown, int top, int left, int rows,
                                                      int columns)
{
    std::vector<platform::ScreenCell> cells;
    for (int row = top; row < top + rows; ++row) {
        for (int column = left; column < left + columns; ++column) {
            const PaneCell pane = cellAt(shown, row, column);
            platform::ScreenCell cell;
            cell.picture = row < static_cast<int>(shown.size()) &&
                           column < static_cast<int>(shown[static_cast<std::size_t>(row)].size());
            const int foreground = pane.foreground >= 0 ? pane.foreground : pane.background;
            const int background = pane.background >= 0 ? pane.background : pane.foreground;
            cell.foreground = static_cast<std::uint8_t>(std::max(foreground, 0));
            cell.background = static_cast<std::uint8_t>(std::max(background, 0));
            cells.push_back(cell);
        }
    }
    return cells;
}

}  // namespace kestrova::testing
