#pragma once
// The number of file descriptors the process holds, to see that an operation
// closed everything it opened.
#include <filesystem>

namespace kestrova::testing {

inline long openDescriptorCount()
{
    long count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

}  // namespace kestrova::testing
