/*
 * Escapes a name byte by byte into printable ASCII. Doubling the backslash keeps a name that
 * really contains "\x41" apart from an escaped byte.
 */
#include "cli/name_escaping.h"

namespace kestrova::cli {

std::string escapeName(std::string_view name)
{
    static constexpr char hexDigits[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(name.size());
    for (const char c : name) {
        // Where char is signed, a byte such as 0xE9 would be negative and give a negative index
        // below; as unsigned it becomes \xe9.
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

}  // namespace kestrova::cli
