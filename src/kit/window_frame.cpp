/*
 * Draws a window's border and centres text on its border lines, writing cells straight to the
 * shared text screen. Positions are worked out from the place passed in, so neither function
 * depends on which window is active. A text has to be drawn after the frame, since it overwrites
 * cells of the horizontal line.
 */
#include "kit/window_frame.h"

#include "kit/kit_state.h"
#include "platform/cp437.h"

namespace kestrova::kit {
namespace {

// CP437 box-drawing characters.
struct FrameGlyphs {
    std::uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};
constexpr FrameGlyphs singleLine{0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
constexpr FrameGlyphs twinLine{0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};

}  // namespace

void drawWindowFrame(const WindowPlace& place, FrameStyle frame, std::uint8_t attribute)
{
    if (frame == FrameStyle::none)
        return;
    const FrameGlyphs& glyphs = frame == FrameStyle::twin ? twinLine : singleLine;
    TextScreen& screen = detail::state().screen;
    const int bottom = place.top + place.rows - 1;
    const int right = place.left + place.columns - 1;
    // Starts one cell in and runs two short, leaving the corners to the puts below: 20 columns at
    // left 10 fill 11 to 28, with corners at 10 and 29.
    screen.fill(place.top, place.left + 1, place.columns - 2, {glyphs.horizontal, attribute});
    screen.fill(bottom, place.left + 1, place.columns - 2, {glyphs.horizontal, attribute});
    for (int row = place.top + 1; row < bottom; ++row) {
        screen.put(row, place.left, {glyphs.vertical, attribute});
        screen.put(row, right, {glyphs.vertical, attribute});
    }
    screen.put(place.top, place.left, {glyphs.topLeft, attribute});
    screen.put(place.top, right, {glyphs.topRight, attribute});
    screen.put(bottom, place.left, {glyphs.bottomLeft, attribute});
    screen.put(bottom, right, {glyphs.bottomRight, attribute});
}

void drawOnFrameLine(const WindowPlace& place, int row, std::string_view text, std::uint8_t attribute)
{
    const int room = place.columns - 2;
    if (room <= 0)
        return;
    // Cut and centred by cells, since a UTF-8 character may take several bytes.
    std::vector<std::uint8_t> cells = platform::screenCharacters(text);
    if (static_cast<int>(cells.size()) > room)
        cells.resize(static_cast<std::size_t>(room));
    // An odd cell left over falls on the right: 5 cells in 20 columns start at 7, with 7 cells
    // before and 8 after.
    const int column = (place.columns - static_cast<int>(cells.size())) / 2;
    TextScreen& screen = detail::state().screen;
    for (std::size_t at = 0; at < cells.size(); ++at)
        screen.put(place.top + row, place.left + column + static_cast<int>(at), {cells[at], attribute});
}

}  // namespace kestrova::kit
