#pragma once
// How a PC character cell looks on a terminal whose locale cannot show
// Unicode: a stand-in from the terminal's line-drawing set or plain ASCII
// (platform/cp437.h gives the glyphs as Unicode). Control codes 0x00-0x1F
// and 0x7F are glyphs too, so no control byte ever reaches the terminal.
#include <cstdint>

namespace kestrova::platform::ncurses {

struct NarrowGlyph {
    char character = ' ';       // printable ASCII
    bool lineDrawing = false;   // character names a VT100 line-drawing glyph (ACS)
    bool inverse = false;       // shown in the cell's colours swapped (solid blocks)
    bool operator==(const NarrowGlyph&) const = default;
};

NarrowGlyph narrowGlyph(std::uint8_t character);

}  // namespace kestrova::platform::ncurses
