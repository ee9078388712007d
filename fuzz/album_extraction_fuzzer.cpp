/*
 * Passes each libFuzzer input to checkAlbumExtraction and its result to abortOnProblem.
 */
#include <cstddef>
#include <cstdint>

#include "checks/album_extraction_check.h"
#include "fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kestrova::fuzz::abortOnProblem(kestrova::fuzz::checkAlbumExtraction({data, size}));
    return 0;
}
