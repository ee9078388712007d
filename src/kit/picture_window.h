#pragma once
// A picture over the screen: a framed window with a title on its top frame
// line and a caption on its bottom one, on a screen of the terminal's own
// size for as long as it is shown (an 80x24 terminal loses no row of it, a
// larger one lends it its room), until any key or click. The screen, the
// cursor, the key hooks and the key queue are then as they were. The kit
// only shows the cells it is given: whoever has the picture makes them, to
// fit pictureRoom().
#include <span>
#include <string_view>

#include "platform/terminal.h"

namespace kestrova::kit {

// Where a picture may go: the cells inside the frame of a window as large as
// the terminal, and what picture cells may use there.
struct PictureRoom {
    int columns = 0;
    int rows = 0;
    platform::CellCapabilities capabilities;
};
PictureRoom pictureRoom();

// Picture cells, row by row, `columns` to a row, at most pictureRoom()'s;
// the window is centred and wide enough for its texts as well. In the active
// dialog colours.
void showPicture(std::span<const platform::ScreenCell> cells, int columns, std::string_view title,
                 std::string_view caption);

}  // namespace kestrova::kit
