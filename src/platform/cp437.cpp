/*
 * Translates between PC character codes and Unicode, and turns text into screen cells. Two tables
 * give the glyph of a code, and a sorted copy of them serves the way back. Text goes through
 * forEachCell, which decodes it in the user's UTF-8 locale or takes it byte by byte, so that
 * building cells and cutting to a width agree on what one character is. The locale is cached and
 * follows changes in the environment variables.
 */
#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <cwchar>
#include <langinfo.h>
#include <locale.h>
#include <utility>

namespace kestrova::platform {
namespace {

// 0x00-0x1F, then 0x7F-0xFF; 0x20-0x7E are ASCII itself.
constexpr char32_t lowGlyphs[32] = {
    U' ',     U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
};

// Entry 0 belongs to 0x7F, so a code's index is the code less 0x7F, and 0xFF lands on the last
// entry, 128.
constexpr char32_t highGlyphs[129] = {
    U'\u2302',
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};

// Every PC glyph outside ASCII with its character, sorted by the Unicode
// character, for the way back.
using GlyphPlace = std::pair<char32_t, std::uint8_t>;

// The size is the 32 low glyphs plus the 129 high ones; both tables and this number have to change
// together.
std::array<GlyphPlace, 161> sortedGlyphs()
{
    std::array<GlyphPlace, 161> places{};
    std::size_t at = 0;
    for (int code = 0; code < 0x20; ++code)
        places[at++] = {lowGlyphs[code], static_cast<std::uint8_t>(code)};
    // Counted in an int, as an 8-bit counter could never pass 0xFF and end the loop.
    for (int code = 0x7F; code <= 0xFF; ++code)
        places[at++] = {highGlyphs[code - 0x7F], static_cast<std::uint8_t>(code)};
    std::sort(places.begin(), places.end());
    return places;
}

// What the environment names as the character set, most telling first.
std::string localeNamed()
{
    // An empty variable counts as unset, so an empty LC_ALL lets LC_CTYPE or LANG decide.
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        if (const char* value = std::getenv(variable); value && *value != '\0')
            return value;
    }
    return "";
}

// The user's character set (LC_CTYPE from the environment), made again only
// when the environment names another; null where it cannot be had or is
// not UTF-8.
locale_t utf8Locale()
{
    static std::string madeFor;
    static locale_t locale = static_cast<locale_t>(nullptr);
    // Tells "not tried yet" from "tried and got null", so a failed or non-UTF-8 locale is
    // remembered too and not built again on each call.
    static bool made = false;
    std::string named = localeNamed();
    if (made && named == madeFor)
        return locale;
    // Ends the life of a locale handed out earlier, so callers should use the result at once and
    // not keep it.
    if (locale)
        ::freelocale(locale);
    locale = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (locale && std::strcmp(::nl_langinfo_l(CODESET, locale), "UTF-8") != 0) {
        ::freelocale(locale);
        locale = static_cast<locale_t>(nullptr);
    }
    madeFor = std::move(named);
    made = true;
    return locale;
}

bool allAscii(std::string_view text)
{
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and pass
    // as ASCII.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Each character of the text as one cell and the bytes it takes: decoded by
// the C library in the user's UTF-8 locale, where there is one (a byte that
// begins no character shows as its own PC glyph, as in any other locale);
// byte for byte elsewhere.
template <typename Visit>
void forEachCell(std::string_view text, Visit visit)
{
    // ASCII text gives the same cells either way, so it skips the environment look-up and the
    // decoding.
    const locale_t locale = allAscii(text) ? static_cast<locale_t>(nullptr) : utf8Locale();
    if (!locale) {
        for (const char byte : text)
            visit(static_cast<std::uint8_t>(byte), std::size_t{1});
        return;
    }
    // mbrtowc decodes by the calling thread's current locale, so it is switched for the loop and
    // put back afterwards.
    const locale_t previous = ::uselocale(locale);
    std::mbstate_t state{};
    for (std::size_t at = 0; at < text.size();) {
        wchar_t character = 0;
        const std::size_t used = std::mbrtowc(&character, text.data() + at, text.size() - at, &state);
        // An invalid sequence (-1), one cut off by the end of the text (-2) and a zero byte (0)
        // each advance by a single byte; adding the returned value would jump wildly or never move
        // on.
        if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2) || used == 0) {
            visit(static_cast<std::uint8_t>(text[at]), std::size_t{1});
            // A failed or partial decode leaves the state unusable for the next character, so
            // decoding starts afresh.
            state = {};
            ++at;
            continue;
        }
        const auto code = static_cast<char32_t>(character);
        // Codes below 0x80 go straight through because cp437FromUnicode knows control codes only
        // by their glyphs: a tab would become missingGlyph instead of cell 0x09. An é, bytes C3
        // A9, becomes U+00E9, then cell 0x82, with 2 bytes used.
        visit(code < 0x80 ? static_cast<std::uint8_t>(code) : cp437FromUnicode(code).value_or(missingGlyph), used);
        at += used;
    }
    ::uselocale(previous);
}

}  // namespace

char32_t cp437ToUnicode(std::uint8_t character)
{
    if (character < 0x20)
        return lowGlyphs[character];
    if (character < 0x7F)
        return character;
    return highGlyphs[character - 0x7F];
}

std::optional<std::uint8_t> cp437FromUnicode(char32_t character)
{
    // Answered before the search, since the table also lists a space for code 0; a space has to
    // give 0x20.
    if (character >= 0x20 && character < 0x7F)
        return static_cast<std::uint8_t>(character);
    static const std::array<GlyphPlace, 161> places = sortedGlyphs();
    // Pairs compare by character first, and 0 is the lowest code, so the search cannot land past
    // the character's entry.
    const auto found = std::lower_bound(places.begin(), places.end(), GlyphPlace{character, 0});
    if (found == places.end() || found->first != character)
        return std::nullopt;
    return found->second;
}

std::vector<std::uint8_t> screenCharacters(std::string_view text)
{
    std::vector<std::uint8_t> cells;
    // A cell takes at least one byte of text, so the byte count is enough room.
    cells.reserve(text.size());
    forEachCell(text, [&](std::uint8_t cell, std::size_t) { cells.push_back(cell); });
    return cells;
}

int screenWidth(std::string_view text) { return static_cast<int>(screenCharacters(text).size()); }

// Returns a view into the caller's text, which has to outlive it. The walk cannot stop early, so
// the visitor ignores what comes after the last cell that fits. With é first and a width of 1,
// both its bytes are kept; a width of 0 or less gives an empty view.
std::string_view cutToWidth(std::string_view text, int cells)
{
    std::size_t kept = 0;
    int taken = 0;
    forEachCell(text, [&](std::uint8_t, std::size_t bytes) {
        if (taken >= cells)
            return;
        ++taken;
        kept += bytes;
    });
    return text.substr(0, kept);
}

bool charactersAreUtf8() { return utf8Locale() != nullptr; }

}  // namespace kestrova::platform
