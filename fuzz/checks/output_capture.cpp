/*
 * Points the C streams at one memory stream, runs the works and cuts what was caught into one
 * string for each. When the memory stream cannot be opened, no work runs and the result is empty.
 */
#include "checks/output_capture.h"

#include <cstdio>
#include <cstdlib>

namespace kestrova::fuzz {

std::vector<std::string> catchOutputs(std::span<const std::function<void()>> works)
{
    char* bytes = nullptr;
    std::size_t size = 0;
    std::FILE* caught = ::open_memstream(&bytes, &size);
    if (!caught)
        return {};
    std::fflush(stdout);
    std::fflush(stderr);
    std::FILE* const realOut = stdout;
    std::FILE* const realError = stderr;
    stdout = caught;
    stderr = caught;
    std::vector<std::size_t> ends;
    for (const std::function<void()>& work : works) {
        work();
        // The flush brings bytes and size up to date, so size is where this work's output ends.
        std::fflush(caught);
        ends.push_back(size);
    }
    stdout = realOut;
    stderr = realError;
    std::fclose(caught);
    std::vector<std::string> outputs;
    std::size_t start = 0;
    for (const std::size_t end : ends) {
        // Ends of 5 and 12 give bytes 0 to 4 and 5 to 11.
        outputs.emplace_back(bytes + start, end - start);
        start = end;
    }
    std::free(bytes);
    return outputs;
}

}  // namespace kestrova::fuzz
