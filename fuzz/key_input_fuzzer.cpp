/*
 * Passes each libFuzzer input to the key input check and aborts on a problem.
 */
#include <cstddef>
#include <cstdint>

#include "checks/key_input_check.h"
#include "fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kestrova::fuzz::abortOnProblem(kestrova::fuzz::checkKeyInput({data, size}));
    return 0;
}
