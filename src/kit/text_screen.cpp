/*
 * Keeps a screen's cells row by row in one frame, cell (row, column) at row * columns + column,
 * and clips access to its bounds: single cells through contains(), runs through runOf(). Until
 * reset() gives it a size, no cell lies on the screen. The cursor is held apart and copied in by
 * frame().
 */
#include "kit/text_screen.h"

#include <algorithm>

namespace kestrova::kit {

void TextScreen::reset(int rows, int columns)
{
    frame_.rows = rows;
    frame_.columns = columns;
    frame_.cells.assign(static_cast<std::size_t>(rows) * columns, platform::ScreenCell{});
    // The cursor's shape and visibility outlast a reset.
    cursor_.row = 0;
    cursor_.column = 0;
}

platform::ScreenCell TextScreen::at(int row, int column) const
{
    return contains(row, column) ? frame_.cells[static_cast<std::size_t>(row) * frame_.columns + column]
                                 : platform::ScreenCell{};
}

void TextScreen::put(int row, int column, platform::ScreenCell cell)
{
    if (contains(row, column))
        frame_.cells[static_cast<std::size_t>(row) * frame_.columns + column] = cell;
}

void TextScreen::fill(int row, int column, int count, platform::ScreenCell cell)
{
    const std::span<platform::ScreenCell> run = cells(row, column, count);
    std::fill(run.begin(), run.end(), cell);
}

std::span<platform::ScreenCell> TextScreen::cells(int row, int column, int count)
{
    const Run run = runOf(row, column, count);
    return {frame_.cells.data() + run.start, run.size};
}

std::span<const platform::ScreenCell> TextScreen::cells(int row, int column, int count) const
{
    const Run run = runOf(row, column, count);
    return {frame_.cells.data() + run.start, run.size};
}

// The end is reckoned from the uncut column, so cells lost on the left are not made up on the
// right: on 80 columns, column -2 with count 5 gives cells 0 to 2.
TextScreen::Run TextScreen::runOf(int row, int column, int count) const
{
    const int first = std::max(column, 0);
    const int end = std::min(column + std::max(count, 0), frame_.columns);
    if (row < 0 || row >= frame_.rows || first >= end)
        return {};
    return {static_cast<std::size_t>(row) * frame_.columns + first, static_cast<std::size_t>(end - first)};
}

const platform::ScreenFrame& TextScreen::frame() const
{
    frame_.cursor = {cursor_.row, cursor_.column, cursor_.shown, cursor_.shape == CursorShape::block};
    return frame_;
}

}  // namespace kestrova::kit
