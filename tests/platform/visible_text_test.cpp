// Text from outside as it may reach a terminal: printable ASCII as it is,
// every other byte escaped; in a UTF-8 locale also the well-formed
// characters that are seen, but never a control or a mark that moves text.
#include <gtest/gtest.h>

#include <string>

#include "platform/visible_text.h"
#include "support/scoped_locale.h"

namespace kestrova::platform {
namespace {

struct Shown {
    const char* what;
    std::string text;
    std::string asCharacters;  // visibleCharacters in a UTF-8 locale
    std::string escaped;       // visibleText, and visibleCharacters elsewhere
};

const Shown shownCases[] = {
    {"plain ASCII", "TRIP.ALB", "TRIP.ALB", "TRIP.ALB"},
    {"a backslash is doubled", "A\\B", "A\\\\B", "A\\\\B"},
    {"accented letters", "\xC3\xA9t\xC3\xA9.ALB", "\xC3\xA9t\xC3\xA9.ALB", "\\xc3\\xa9t\\xc3\\xa9.ALB"},
    {"a character of three bytes", "\xE6\x97\xA5", "\xE6\x97\xA5", "\\xe6\\x97\\xa5"},
    {"an emoji", "\xF0\x9F\x93\xB7", "\xF0\x9F\x93\xB7", "\\xf0\\x9f\\x93\\xb7"},
    {"an escape byte", "A\x1B[2J", "A\\x1b[2J", "A\\x1b[2J"},
    {"a C1 control (CSI) written as UTF-8", "\xC2\x9B" "2J", "\\xc2\\x9b2J", "\\xc2\\x9b2J"},
    {"a bare CSI byte", "\x9B" "2J", "\\x9b2J", "\\x9b2J"},
    {"a right-to-left override", "A\xE2\x80\xAE" "B", "A\\xe2\\x80\\xaeB", "A\\xe2\\x80\\xaeB"},
    {"a zero-width space", "A\xE2\x80\x8B", "A\\xe2\\x80\\x8b", "A\\xe2\\x80\\x8b"},
    {"an overlong slash", "\xC0\xAF", "\\xc0\\xaf", "\\xc0\\xaf"},
    {"a surrogate", "\xED\xA0\x80", "\\xed\\xa0\\x80", "\\xed\\xa0\\x80"},
    {"a character cut short", "A\xC3", "A\\xc3", "A\\xc3"},
    {"past U+10FFFF", "\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80", "\\xf4\\x90\\x80\\x80"},
};

TEST(VisibleText, CharactersStayOnlyInAUtf8LocaleAndControlsNever)
{
    for (const Shown& c : shownCases) {
        {
            const testing::ScopedLocale utf8("C.UTF-8");
            EXPECT_EQ(visibleCharacters(c.text), c.asCharacters) << c.what;
            EXPECT_EQ(visibleText(c.text), c.escaped) << c.what;
        }
        const testing::ScopedLocale plain("C");
        EXPECT_EQ(visibleCharacters(c.text), c.escaped) << c.what << ", LANG=C";
    }
}

}  // namespace
}  // namespace kestrova::platform
