#pragma once
// A size in bytes as a five-column number display shows it.
#include <cstdint>

namespace kestrova::ui {

struct ShownSize {
    std::int32_t number = 0;
    const char* unit = "k";  // "k", or "M" past 99,999 k
};

// Whole kilobytes rounded up while they fit the five columns, then whole
// megabytes rounded up: a 2 GiB album stays readable.
ShownSize shownSize(std::int64_t bytes);

}  // namespace kestrova::ui
