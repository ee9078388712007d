#include <cstddef>
#include <cstdint>

#include "album/album_format.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kestrova::album {

std::uint32_t byteSum(const std::uint8_t* bytes, std::size_t count)
{
    std::uint64_t total = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    // PSADBW against zero adds eight bytes at a time into 64-bit lanes; four
    // independent accumulators keep the adder busy. SSE2 is part of x86-64,
    // so every build there gets this path whatever the compiler vectorises.
    const __m128i zero = _mm_setzero_si128();
    __m128i sum0 = zero, sum1 = zero, sum2 = zero, sum3 = zero;
    for (; i + 64 <= count; i += 64) {
        const auto* block = reinterpret_cast<const __m128i*>(bytes + i);
        sum0 = _mm_add_epi64(sum0, _mm_sad_epu8(_mm_loadu_si128(block), zero));
        sum1 = _mm_add_epi64(sum1, _mm_sad_epu8(_mm_loadu_si128(block + 1), zero));
        sum2 = _mm_add_epi64(sum2, _mm_sad_epu8(_mm_loadu_si128(block + 2), zero));
        sum3 = _mm_add_epi64(sum3, _mm_sad_epu8(_mm_loadu_si128(block + 3), zero));
    }
    const __m128i sum = _mm_add_epi64(_mm_add_epi64(sum0, sum1), _mm_add_epi64(sum2, sum3));
    alignas(16) std::uint64_t lanes[2];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), sum);
    total = lanes[0] + lanes[1];
#endif
    for (; i < count; ++i)
        total += bytes[i];
    return static_cast<std::uint32_t>(total);
}

}  // namespace kestrova::album
