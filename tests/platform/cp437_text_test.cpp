// Names as the screen shows them: their characters in a UTF-8 locale, their
// bytes elsewhere; a stand-in for what the PC set cannot show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "support/scoped_locale.h"

namespace kestrova::platform {
namespace {

using Cells = std::vector<std::uint8_t>;

// The result expected where the locale is not UTF-8: one cell for each byte, whatever the bytes
// mean.
Cells bytesOf(const std::string& text) { return Cells(text.begin(), text.end()); }

struct TextCase {
    const char* what;
    std::string text;
    Cells utf8;  // as a UTF-8 locale shows it
};

// Bytes that form no whole UTF-8 character are kept as they are, one cell each, while a valid
// character outside the PC set becomes a single missingGlyph.
const TextCase textCases[] = {
    {"plain ASCII", "PHOTO1.GIF", bytesOf("PHOTO1.GIF")},
    {"accents the PC set has", "\xC3\xA9t\xC3\xA9.GIF", {0x82, 't', 0x82, '.', 'G', 'I', 'F'}},
    {"a capital with a diaeresis", "\xC3\x84.GIF", {0x8E, '.', 'G', 'I', 'F'}},
    {"a Greek letter the PC set has", "\xCF\x80", {0xE3}},
    {"a character it has not", "\xE6\x97\xA5.GIF", {missingGlyph, '.', 'G', 'I', 'F'}},
    {"an emoji, one cell", "\xF0\x9F\x93\xB7", {missingGlyph}},
    {"a control byte stays a glyph", "A\x1B" "B", {'A', 0x1B, 'B'}},
    {"a byte that begins no character", "\xE9t\xE9", {0xE9, 't', 0xE9}},
    {"a character cut short", "A\xC3", {'A', 0xC3}},
};

TEST(ScreenText, AUtf8LocaleShowsCharactersAndAnyOtherShowsBytes)
{
    for (const TextCase& c : textCases) {
        {
            // Lives in its own block so that it is gone before the \"C\" locale is set for the
            // same text.
            const testing::ScopedLocale utf8("C.UTF-8");
            EXPECT_EQ(screenCharacters(c.text), c.utf8) << c.what;
            // Width counts cells, not bytes: the name with two accents has 9 bytes and 7 cells
            // here.
            EXPECT_EQ(screenWidth(c.text), static_cast<int>(c.utf8.size())) << c.what;
        }
        const testing::ScopedLocale plain("C");
        EXPECT_EQ(screenCharacters(c.text), bytesOf(c.text)) << c.what << ", LANG=C";
    }
}

// Cut between characters, never inside one; elsewhere byte for byte.
TEST(ScreenText, ACutKeepsWholeCharacters)
{
    struct Cut {
        std::string text;
        int cells;
        std::string utf8;
        std::string plain;
    };
    // The second text shows the difference: three cells are five bytes in UTF-8 but three bytes in
    // \"C\". Asking for more cells than there are gives the whole text, and for none an empty one.
    const Cut cuts[] = {
        {"PHOTO1.GIF", 5, "PHOTO", "PHOTO"},
        {"\xC3\xA9t\xC3\xA9.GIF", 3, "\xC3\xA9t\xC3\xA9", "\xC3\xA9t"},
        {"\xE6\x97\xA5\xE6\x9C\xAC", 1, "\xE6\x97\xA5", "\xE6"},
        {"\xC3\xA9t\xC3\xA9", 9, "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
        {"AB", 0, "", ""},
    };
    for (const Cut& cut : cuts) {
        {
            const testing::ScopedLocale utf8("C.UTF-8");
            EXPECT_EQ(cutToWidth(cut.text, cut.cells), cut.utf8) << cut.text;
            EXPECT_TRUE(charactersAreUtf8());
        }
        const testing::ScopedLocale plain("C");
        EXPECT_EQ(cutToWidth(cut.text, cut.cells), cut.plain) << cut.text << ", LANG=C";
        EXPECT_FALSE(charactersAreUtf8());
    }
}

// Goes through all 256 codes, control codes included, since those have glyphs too. The skipped
// ones look alike as spaces, so the way back cannot tell them apart.
TEST(ScreenText, EveryPcGlyphFindsItsWayBack)
{
    for (int code = 0; code < 256; ++code) {
        const auto character = static_cast<std::uint8_t>(code);
        if (code == 0x00 || code == 0x20 || code == 0xFF)  // shown as spaces (0xFF: the no-break space)
            continue;
        EXPECT_EQ(cp437FromUnicode(cp437ToUnicode(character)), character) << code;
    }
    // A character outside the set gives an empty result, not some substitute code.
    EXPECT_FALSE(cp437FromUnicode(U'\u65E5'));
}

}  // namespace
}  // namespace kestrova::platform
