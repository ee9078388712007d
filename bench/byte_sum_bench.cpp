// byteSum on one copy-buffer's worth of bytes that stay in the cache: the
// checksum's own speed, apart from any file I/O.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "album/album_format.h"
#include "album/photo_copy.h"

namespace {

void hotCopyBuffer(benchmark::State& state)
{
    std::vector<std::uint8_t> bytes(kestrova::album::largestCopyBuffer);
    std::mt19937 random(20240601);
    for (auto& byte : bytes)
        byte = static_cast<std::uint8_t>(random());

    for (auto _ : state) {
        benchmark::DoNotOptimize(bytes.data());
        std::uint32_t sum = kestrova::album::byteSum(bytes.data(), bytes.size());
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes.size()));
}

}  // namespace

BENCHMARK(hotCopyBuffer)->Name("byteSum/16KiB");
