#pragma once
// ASCII letters and digits the same in every locale: only a-z, A-Z and 0-9
// count, and every other byte (0x80 and up among them) stays as it is. For
// characters, bytes and key codes alike.
#include <string_view>

namespace kestrova::platform {

template <typename Character>
constexpr Character upperAscii(Character c)
{
    return c >= 'a' && c <= 'z' ? static_cast<Character>(c - ('a' - 'A')) : c;
}

template <typename Character>
constexpr bool isAsciiLetter(Character c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

template <typename Character>
constexpr bool isAsciiDigit(Character c)
{
    return c >= '0' && c <= '9';
}

// The same text but for the letter case of ASCII letters, as DOS names compare.
constexpr bool sameIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upperAscii(a[i]) != upperAscii(b[i]))
            return false;
    }
    return true;
}

}  // namespace kestrova::platform
