#include "platform/ncurses/cp437_glyphs.h"

#include <array>
#include <string_view>

namespace kestrova::platform::ncurses {
namespace {


// Stand-ins, same layout as above. In the block 0xB0-0xDA every character is
// a VT100 line-drawing letter (shades become the checkerboard, double lines
// single ones); the solid and half blocks 0xDB-0xDF are inverse spaces, so a
// button's shadow stays solid; elsewhere they are ASCII unless listed below.
constexpr std::string_view lowStandIns = " oo*`**~0o0*****+,|!PS0|-.+,L--.";
constexpr std::string_view highStandIns =
    "^"
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUc}YPf"
    "aiounNao?--24!<>"
    "aaaxuuukkuxkjjjk"
    "mvwtqnttmlvwtqnv"
    "vwwmmllnnjl     "
    "aBG{SsutFOOd8fen"
    "=gzy||/~f~~vn20 ";

// Outside 0xB0-0xDF: the glyphs the VT100 set has as well.
constexpr std::uint8_t lineDrawingOutsideBlock[] = {
    0x04, 0x07, 0x08, 0x0A, 0x10, 0x11, 0x16, 0x18, 0x19, 0x1A, 0x1B, 0x1E, 0x1F,
    0x9C, 0xE3, 0xF1, 0xF2, 0xF3, 0xF8, 0xF9, 0xFA, 0xFE,
};

constexpr std::array<NarrowGlyph, 256> makeNarrowGlyphs()
{
    std::array<NarrowGlyph, 256> glyphs{};
    for (int code = 0; code < 256; ++code) {
        char standIn = static_cast<char>(code);
        if (code < 0x20)
            standIn = lowStandIns[code];
        else if (code >= 0x7F)
            standIn = highStandIns[code - 0x7F];
        glyphs[code] = {standIn, code >= 0xB0 && code <= 0xDA, code >= 0xDB && code <= 0xDF};
    }
    for (std::uint8_t code : lineDrawingOutsideBlock)
        glyphs[code].lineDrawing = true;
    return glyphs;
}

constexpr std::array<NarrowGlyph, 256> narrowGlyphs = makeNarrowGlyphs();

static_assert(lowStandIns.size() == 32 && highStandIns.size() == 129);

}  // namespace

NarrowGlyph narrowGlyph(std::uint8_t character)
{
    return narrowGlyphs[character];
}

}  // namespace kestrova::platform::ncurses
