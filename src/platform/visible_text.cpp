/*
 * Goes through the text once and builds the escaped copy; printable ASCII without a backslash
 * comes out unchanged.
 */
#include "platform/visible_text.h"

namespace kestrova::platform {

std::string visibleText(std::string_view text)
{
    static constexpr char hexDigits[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        // Unsigned, so that 0xE9 does not turn negative and byte >> 4 gives 14, a valid index into
        // hexDigits.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            shown += "\\\\";
        } else if (byte >= 0x20 && byte < 0x7F) {
            shown += c;
        } else {
            shown += "\\x";
            shown += hexDigits[byte >> 4];
            shown += hexDigits[byte & 0x0F];
        }
    }
    return shown;
}

}  // namespace kestrova::platform
