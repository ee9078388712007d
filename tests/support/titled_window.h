#pragma once
// Where a dialog window stands in a frame the headless terminal kept: the
// corner of the twin frame line that carries its title.
#include <cstdint>
#include <string>

#include "platform/headless/headless_terminal.h"

namespace kestrova::testing {

struct WindowCorner {
    int top = -1;  // -1: no row carries the title
    int left = -1;
};

inline WindowCorner titledWindow(const platform::ScreenFrame& frame, const std::string& title)
{
    constexpr std::uint8_t topLeftCorner = 0xC9;
    for (int row = 0; row < frame.rows; ++row) {
        const std::string shown = platform::rowText(frame, row);
        const std::size_t titleAt = shown.find(title);
        if (titleAt == std::string::npos)
            continue;
        const std::size_t corner = shown.rfind(static_cast<char>(topLeftCorner), titleAt);
        return corner == std::string::npos ? WindowCorner{} : WindowCorner{row, static_cast<int>(corner)};
    }
    return {};
}

}  // namespace kestrova::testing
