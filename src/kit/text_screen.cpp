#include "kit/text_screen.h"

namespace kestrova::kit {

void TextScreen::reset(int rows, int columns)
{
    rows_ = rows;
    columns_ = columns;
    cells_.assign(static_cast<std::size_t>(rows) * columns, platform::ScreenCell{});
    cursor_.row = 0;
    cursor_.column = 0;
}

platform::ScreenCell TextScreen::at(int row, int column) const
{
    return contains(row, column) ? cells_[static_cast<std::size_t>(row) * columns_ + column] : platform::ScreenCell{};
}

void TextScreen::put(int row, int column, platform::ScreenCell cell)
{
    if (contains(row, column))
        cells_[static_cast<std::size_t>(row) * columns_ + column] = cell;
}

platform::ScreenFrame TextScreen::frame() const
{
    platform::ScreenFrame frame;
    frame.rows = rows_;
    frame.columns = columns_;
    frame.cells = cells_;
    frame.cursor = {cursor_.row, cursor_.column, cursor_.shown, cursor_.shape == CursorShape::block};
    return frame;
}

}  // namespace kestrova::kit
