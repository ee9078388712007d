#include "album/record_scan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kestrova::album {
namespace {

constexpr std::size_t offsetField = 90;

bool standsAtItsOffset(const std::uint8_t* block, std::size_t window, std::uint32_t blockOffset)
{
    const std::uint8_t* field = block + window + offsetField;
    const std::uint32_t stored = static_cast<std::uint32_t>(field[0]) | static_cast<std::uint32_t>(field[1]) << 8 |
                                 static_cast<std::uint32_t>(field[2]) << 16 | static_cast<std::uint32_t>(field[3]) << 24;
    return stored == blockOffset + static_cast<std::uint32_t>(window);
}

}  // namespace

std::size_t findSelfPlacedRecord(const std::uint8_t* block, std::size_t from, std::size_t windows,
                                 std::uint32_t blockOffset)
{
    std::size_t window = from;
#if defined(__SSE2__)
    // Sixteen windows at a time, through a cheap filter that never drops a
    // match: the field's low byte must be the window offset's (the sixteen
    // offsets' low bytes are consecutive), and its two high bytes the
    // offsets' wherever those are the same for all sixteen (in all but one
    // group in 4,096). Random photo bytes pass about once in 16 million
    // windows, zeros once in 256; what passes is checked whole.
    const __m128i steps = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    for (; window + 16 <= windows; window += 16) {
        const std::uint32_t first = blockOffset + static_cast<std::uint32_t>(window);
        const std::uint32_t last = first + 15;
        const std::uint8_t* fields = block + window + offsetField;
        const __m128i lows = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fields));
        __m128i passed = _mm_cmpeq_epi8(lows, _mm_add_epi8(_mm_set1_epi8(static_cast<char>(first)), steps));
        if (first >> 16 == last >> 16) {
            const __m128i thirds = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fields + 2));
            const __m128i fourths = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fields + 3));
            passed = _mm_and_si128(passed, _mm_cmpeq_epi8(thirds, _mm_set1_epi8(static_cast<char>(first >> 16))));
            passed = _mm_and_si128(passed, _mm_cmpeq_epi8(fourths, _mm_set1_epi8(static_cast<char>(first >> 24))));
        }
        for (auto candidates = static_cast<unsigned>(_mm_movemask_epi8(passed)); candidates != 0;
             candidates &= candidates - 1) {
            const std::size_t candidate = window + static_cast<std::size_t>(__builtin_ctz(candidates));
            if (standsAtItsOffset(block, candidate, blockOffset))
                return candidate;
        }
    }
#endif
    for (; window < windows; ++window) {
        if (standsAtItsOffset(block, window, blockOffset))
            return window;
    }
    return windows;
}

}  // namespace kestrova::album
