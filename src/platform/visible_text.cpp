#include "platform/visible_text.h"

#include <cstdint>
#include <optional>

#include "platform/cp437.h"

namespace kestrova::platform {
namespace {

void escapeByte(std::string& shown, unsigned char byte)
{
    static constexpr char hexDigits[] = "0123456789abcdef";
    shown += "\\x";
    shown += hexDigits[byte >> 4];
    shown += hexDigits[byte & 0x0F];
}

struct Decoded {
    char32_t code = 0;
    std::size_t length = 0;
};

// A well-formed UTF-8 character at the start of text: the shortest form,
// no surrogate, nothing past U+10FFFF.
std::optional<Decoded> utf8Character(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
    if (length == 0 || text.size() < length)
        return std::nullopt;
    char32_t code = lead & (0x7F >> length);
    for (std::size_t at = 1; at < length; ++at) {
        const auto next = static_cast<unsigned char>(text[at]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        code = (code << 6) | (next & 0x3F);
    }
    constexpr char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < shortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
    return Decoded{code, length};
}

// Characters that are seen: not the C1 controls, and none of the marks
// that move or hide text around them (line and paragraph separators,
// direction overrides and isolates, zero-width marks, the byte-order mark).
bool seen(char32_t code)
{
    if (code < 0xA0)
        return false;
    return !((code >= 0x200B && code <= 0x200F) || (code >= 0x2028 && code <= 0x202E) ||
             (code >= 0x2060 && code <= 0x2069) || code == 0xFEFF);
}

std::string visible(std::string_view text, bool keepUtf8)
{
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            shown += "\\\\";
        } else if (byte >= 0x20 && byte < 0x7F) {
            shown += c;
        } else if (const std::optional<Decoded> character = keepUtf8 && byte >= 0x80 ? utf8Character(text.substr(at))
                                                                                     : std::nullopt;
                   character && seen(character->code)) {
            shown.append(text.substr(at, character->length));
            at += character->length;
            continue;
        } else {
            escapeByte(shown, byte);
        }
        ++at;
    }
    return shown;
}

}  // namespace

std::string visibleText(std::string_view text) { return visible(text, false); }

std::string visibleCharacters(std::string_view text) { return visible(text, charactersAreUtf8()); }

}  // namespace kestrova::platform
