/*
 * Stores the screen row by row in one vector and checks bounds on access, so drawing that runs
 * over an edge is clipped.
 */
#include "kit/text_screen.h"

namespace kestrova::kit {

void TextScreen::reset(int rows, int columns)
{
    frame_.rows = rows;
    frame_.columns = columns;
    frame_.cells.assign(static_cast<std::size_t>(rows) * columns, platform::ScreenCell{});
    cursor_.row = 0;
    cursor_.column = 0;
}

platform::ScreenCell TextScreen::at(int row, int column) const
{
    // On 80 columns, row 2, column 5 is cell 165; a place off the screen reads as a default cell.
    return contains(row, column) ? frame_.cells[static_cast<std::size_t>(row) * frame_.columns + column]
                                 : platform::ScreenCell{};
}

void TextScreen::put(int row, int column, platform::ScreenCell cell)
{
    if (contains(row, column))
        frame_.cells[static_cast<std::size_t>(row) * frame_.columns + column] = cell;
}

const platform::ScreenFrame& TextScreen::frame() const
{
    // Cursor changes go to cursor_ alone, so the frame's copy is refreshed here.
    frame_.cursor = {cursor_.row, cursor_.column, cursor_.shown, cursor_.shape == CursorShape::block};
    return frame_;
}

}  // namespace kestrova::kit
