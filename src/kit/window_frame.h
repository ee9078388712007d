#pragma once
// Drawing a window's frame and the texts that stand on its frame lines; kit
// code only.
#include <cstdint>
#include <string_view>

#include "kit/windows.h"

namespace kestrova::kit {

void drawWindowFrame(const WindowPlace& place, FrameStyle frame, std::uint8_t attribute);
// Centred on a frame line (row 0 or the last), cut to fit between the corners.
void drawOnFrameLine(const WindowPlace& place, int row, std::string_view text, std::uint8_t attribute);

}  // namespace kestrova::kit
