#pragma once
// What every libFuzzer entry point does with a check's verdict: a problem is
// shown and ends the run, so that libFuzzer keeps the input as a crash.
#include <cstdio>
#include <cstdlib>

#include "checks/check_result.h"

namespace kestrova::fuzz {

inline void abortOnProblem(const Problem& problem)
{
    if (!problem)
        return;
    std::fprintf(stderr, "check failed: %s\n", problem->c_str());
    std::abort();
}

}  // namespace kestrova::fuzz
