/*
 * Rounds a byte count up to whole kilobytes, or to whole megabytes once the kilobytes need more
 * than five digits.
 */
#include "ui/size_display.h"

namespace kestrova::ui {

ShownSize shownSize(std::int64_t bytes)
{
    constexpr std::int64_t mostKilobytesShown = 99999;
    // 1 and 1024 bytes both give 1, 1025 give 2, and 0 stays 0.
    const std::int64_t kilobytes = (bytes + 1023) / 1024;
    if (kilobytes <= mostKilobytesShown)
        return {static_cast<std::int32_t>(kilobytes), "k"};
    // 102,400,000 bytes would be 100,000 k and so become 98 M.
    return {static_cast<std::int32_t>((bytes + (1 << 20) - 1) >> 20), "M"};
}

}  // namespace kestrova::ui
