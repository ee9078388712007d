#pragma once
// The kit option flags.
#include <cstdint>

namespace kestrova::kit {

namespace option {
// The screen set-up's standing option. On a PC it moves the mouse pointer
// onto a dialog; a terminal's pointer is the user's, so dialogs leave it be.
inline constexpr std::uint16_t pointerToDialog = 0x2000;
// Dialogs get no hint line and are one row shorter (message boxes).
inline constexpr std::uint16_t noHintLine = 0x0400;
}  // namespace option

std::uint16_t options();
void setOptions(std::uint16_t flags);

}  // namespace kestrova::kit
