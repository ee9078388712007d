#pragma once
// Where the bytes a program sends to a terminal go: how many carry text and
// how many are spent on each kind of control sequence.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace kestrova::bench {

enum class ByteKind {
    text,      // printable ASCII
    glyphs,    // UTF-8 encoded characters beyond ASCII (box lines, shades)
    moves,     // cursor addressing: CSI H f A B C D E F G d, and CR, LF, BS
    colours,   // CSI ... m
    erasing,   // CSI K J X P @, and b (repeat the last character)
    modes,     // CSI ? ... h l, the cursor's visibility, keypad, charsets, mouse
    other,     // any other control byte or sequence (BEL, OSC, ...)
};
inline constexpr std::size_t byteKindCount = 7;

struct ByteCount {
    std::size_t bytes = 0;
    std::size_t sequences = 0;  // escape sequences, or characters for text and glyphs
};

using ByteBreakdown = std::array<ByteCount, byteKindCount>;

ByteBreakdown breakDown(std::string_view output);

// "text 120 (120), glyphs 30 (10), ..." with zero kinds left out.
std::string describe(const ByteBreakdown& breakdown);

}  // namespace kestrova::bench
