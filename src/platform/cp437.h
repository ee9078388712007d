#pragma once
// The PC character set (code page 437) that the screen's cells hold, and the
// text of names as cells: in a UTF-8 locale a name is shown as its
// characters, each the PC glyph where there is one, otherwise one stand-in
// cell; elsewhere byte for byte, as always. Control codes 0x00-0x1F and 0x7F
// are glyphs too (smileys, arrows, ...), so no control byte ever reaches the
// terminal either way.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kestrova::platform {

// The glyph of a PC character, as Unicode.
char32_t cp437ToUnicode(std::uint8_t character);
// The PC character that shows this Unicode character, if there is one.
std::optional<std::uint8_t> cp437FromUnicode(char32_t character);

// What stands for a character the PC set cannot show: a small square.
inline constexpr std::uint8_t missingGlyph = 0xFE;

// The cells a text takes on the screen, one character a cell.
std::vector<std::uint8_t> screenCharacters(std::string_view text);
// How many cells it takes.
int screenWidth(std::string_view text);
// The longest start of the text that takes at most `cells` cells, in whole
// characters.
std::string_view cutToWidth(std::string_view text, int cells);
// Whether names are shown as their UTF-8 characters here (the user's locale).
bool charactersAreUtf8();

}  // namespace kestrova::platform
