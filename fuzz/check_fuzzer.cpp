// The libFuzzer entry point of every target: each target is this file
// built with KESTROVA_FUZZ_CHECK naming its check (see CMakeLists.txt).
#include <cstddef>
#include <cstdint>

#include "checks/album_command_check.h"
#include "checks/album_extraction_check.h"
#include "checks/album_reader_check.h"
#include "checks/album_salvage_check.h"
#include "checks/key_input_check.h"
#include "fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kestrova::fuzz::abortOnProblem(kestrova::fuzz::KESTROVA_FUZZ_CHECK({data, size}));
    return 0;
}
