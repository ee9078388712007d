#pragma once
// ASCII letters and digits the same in every locale: only a-z, A-Z and 0-9
// count, and every other byte (0x80 and up among them) stays as it is. For
// characters, bytes and key codes alike.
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

}  // namespace kestrova::platform
