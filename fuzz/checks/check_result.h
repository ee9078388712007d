#pragma once
// What a check says about one input: nothing when every property held, else
// the first one that failed, in words. The fuzzing entry points abort on it;
// the regression tests show it.
#include <optional>
#include <string>

namespace kestrova::fuzz {

using Problem = std::optional<std::string>;

}  // namespace kestrova::fuzz
