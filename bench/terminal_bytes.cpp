/*
 * Splits terminal output into characters and control sequences and counts the bytes and number of
 * each kind. breakDown walks the output once, using escapeLength to find where a sequence ends and
 * csiKind to sort the CSI ones; describe turns the counts into text. Each step counts exactly the
 * bytes it moves past, so the byte counts add up to the size of the output.
 */
#include "terminal_bytes.h"

namespace kestrova::bench {
namespace {

// Indexed by the value of ByteKind, so the order must follow the enum.
constexpr const char* kindNames[byteKindCount] = {"text", "glyphs", "moves", "colours", "erasing", "modes", "other"};

bool isUtf8Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The last byte decides, so the sequence must not be empty. ESC [ ? 25 l counts as modes, but ESC
// [ 4 l, without the question mark, as other. A sequence cut off within its parameters ends in a
// digit or the like and falls to other.
ByteKind csiKind(std::string_view sequence)
{
    const char final = sequence.back();
    const bool privateMode = sequence.size() > 2 && sequence[2] == '?';
    switch (final) {
    case 'H': case 'f': case 'A': case 'B': case 'C': case 'D': case 'E': case 'F': case 'G': case 'd':
        return ByteKind::moves;
    case 'm':
        return ByteKind::colours;
    case 'K': case 'J': case 'X': case 'P': case '@': case 'b':
        return ByteKind::erasing;
    case 'h': case 'l':
        return privateMode ? ByteKind::modes : ByteKind::other;
    default:
        return ByteKind::other;
    }
}

// Length of the escape sequence at the start of `rest` (rest[0] is ESC).
std::size_t escapeLength(std::string_view rest)
{
    // A sequence cut off by the end of the output takes all that is left, so the result never
    // exceeds the size of rest.
    if (rest.size() < 2)
        return rest.size();
    std::size_t at = 2;
    switch (rest[1]) {
    case '[':  // CSI: parameters, intermediates, one final byte
        // Bytes from 0x80 up are skipped too, whether char is signed or not: they compare as
        // negative or as above 0x7E.
        while (at < rest.size() && (rest[at] < 0x40 || rest[at] > 0x7E))
            ++at;
        return at < rest.size() ? at + 1 : rest.size();
    case ']':  // OSC: up to BEL or ESC backslash
        while (at < rest.size() && rest[at] != '\a' && !(rest[at] == '\033' && at + 1 < rest.size()))
            ++at;
        return at < rest.size() ? at + (rest[at] == '\a' ? 1 : 2) : rest.size();
    case '(': case ')': case '*': case '+':  // a character set
        return rest.size() < 3 ? rest.size() : 3;
    default:
        return 2;
    }
}

}  // namespace

ByteBreakdown breakDown(std::string_view output)
{
    ByteBreakdown counts{};
    auto add = [&](ByteKind kind, std::size_t bytes) {
        counts[static_cast<std::size_t>(kind)].bytes += bytes;
        counts[static_cast<std::size_t>(kind)].sequences += 1;
    };
    std::size_t at = 0;
    while (at < output.size()) {
        const unsigned char byte = static_cast<unsigned char>(output[at]);
        if (byte == 0x1B) {
            const std::string_view sequence = output.substr(at, escapeLength(output.substr(at)));
            // Holds for the escapes that are neither CSI nor OSC, such as ESC 7 or ESC ( B.
            ByteKind kind = ByteKind::modes;
            if (sequence.size() >= 3 && sequence[1] == '[')
                kind = csiKind(sequence);
            else if (sequence.size() >= 2 && sequence[1] == ']')
                kind = ByteKind::other;
            add(kind, sequence.size());
            at += sequence.size();
        } else if (byte >= 0x80) {
            // The box line E2 94 80 counts as one glyph of 3 bytes. Starting at 1 keeps the walk
            // moving even on a stray byte.
            std::size_t length = 1;
            while (at + length < output.size() && isUtf8Continuation(static_cast<unsigned char>(output[at + length])))
                ++length;
            add(ByteKind::glyphs, length);
            at += length;
        } else if (byte >= 0x20 && byte < 0x7F) {
            add(ByteKind::text, 1);
            ++at;
        } else {
            add(byte == '\r' || byte == '\n' || byte == '\b' ? ByteKind::moves : ByteKind::other, 1);
            ++at;
        }
    }
    return counts;
}

std::string describe(const ByteBreakdown& breakdown)
{
    std::string text;
    for (std::size_t kind = 0; kind < byteKindCount; ++kind) {
        if (breakdown[kind].bytes == 0)
            continue;
        if (!text.empty())
            text += ", ";
        text += std::string(kindNames[kind]) + " " + std::to_string(breakdown[kind].bytes) + " (" +
                std::to_string(breakdown[kind].sequences) + ")";
    }
    return text.empty() ? "none" : text;
}

}  // namespace kestrova::bench
