#include <clocale>
#include <cwchar>
#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "platform/ncurses/cp437_glyphs.h"

namespace kestrova::platform::ncurses {
namespace {

struct GlyphCase {
    std::uint8_t character;
    char32_t unicode;
    NarrowGlyph narrow;
};

const GlyphCase glyphCases[] = {
    {0x00, U' ', {' ', false}},
    {0x01, U'\u263A', {'o', false}},           // smiley
    {0x0A, U'\u25D9', {'0', true}},            // a glyph, never a line feed
    {0x1B, U'\u2190', {',', true}},            // a glyph, never an escape
    {0x41, U'A', {'A', false}},
    {0x7E, U'~', {'~', false}},
    {0x7F, U'\u2302', {'^', false}},
    {0x82, U'\u00E9', {'e', false}},           // e acute
    {0x9C, U'\u00A3', {'}', true}},            // pound sign
    {0xB0, U'\u2591', {'a', true}},            // light shade: checkerboard
    {0xB3, U'\u2502', {'x', true}},            // frame: vertical
    {0xBA, U'\u2551', {'x', true}},            // double vertical, as single
    {0xBF, U'\u2510', {'k', true}},
    {0xC0, U'\u2514', {'m', true}},
    {0xC4, U'\u2500', {'q', true}},
    {0xC5, U'\u253C', {'n', true}},
    {0xC9, U'\u2554', {'l', true}},
    {0xCD, U'\u2550', {'q', true}},
    {0xD9, U'\u2518', {'j', true}},
    {0xDA, U'\u250C', {'l', true}},
    {0xDB, U'\u2588', {' ', false, true}},     // full block
    {0xDC, U'\u2584', {' ', false, true}},     // lower half: button shadows
    {0xDF, U'\u2580', {' ', false, true}},     // upper half: button shadows
    {0xE1, U'\u00DF', {'B', false}},
    {0xF8, U'\u00B0', {'f', true}},
    {0xFE, U'\u25A0', {'0', true}},
    {0xFF, U'\u00A0', {' ', false}},
};

TEST(Cp437Glyphs, KeyEntries)
{
    for (const GlyphCase& glyphCase : glyphCases) {
        SCOPED_TRACE(::testing::Message() << "character 0x" << std::hex << int(glyphCase.character));
        EXPECT_EQ(cp437ToUnicode(glyphCase.character), glyphCase.unicode);
        const NarrowGlyph narrow = narrowGlyph(glyphCase.character);
        EXPECT_EQ(narrow, glyphCase.narrow) << "'" << narrow.character << "' " << narrow.lineDrawing << narrow.inverse;
    }
}

// Control characters would move the cursor or start escape sequences; a
// glyph two columns wide would push the rest of the row along.
TEST(Cp437Glyphs, EveryGlyphIsOnePrintableColumn)
{
    locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    ASSERT_NE(utf8, locale_t{}) << "the C.UTF-8 locale is missing";
    const locale_t previous = ::uselocale(utf8);
    for (int code = 0; code < 256; ++code) {
        const auto character = static_cast<std::uint8_t>(code);
        EXPECT_EQ(::wcwidth(static_cast<wchar_t>(cp437ToUnicode(character))), 1) << "character " << code;
        const char narrow = narrowGlyph(character).character;
        EXPECT_TRUE(narrow >= 0x20 && narrow < 0x7F) << "character " << code;
    }
    ::uselocale(previous);
    ::freelocale(utf8);
}

}  // namespace
}  // namespace kestrova::platform::ncurses
