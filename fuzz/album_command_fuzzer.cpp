#include <cstddef>
#include <cstdint>
#include <unistd.h>

#include <sanitizer/common_interface_defs.h>

#include "checks/album_command_check.h"
#include "fuzz_entry.h"

// The commands' output is caught through the standard descriptors; the
// sanitizers' reports must still reach the real standard error.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static const int realError = ::dup(STDERR_FILENO);
    __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::intptr_t>(realError)));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kestrova::fuzz::abortOnProblem(kestrova::fuzz::checkAlbumCommands({data, size}));
    return 0;
}
