#pragma once
// The display as the terminal shows it: in colour or not, and the display
// class and colour flag the kit notes from the text mode in use.
#include <cstdint>

namespace kestrova::kit {

// Display classes the video detection stores.
inline constexpr std::uint8_t monochromeDisplay = 0;
inline constexpr std::uint8_t vgaDisplay = 4;

// Whether the terminal shows colour; the first call takes the terminal over.
bool displayShowsColour();

// Stores the display class (4 in colour, 0 in monochrome mode 7), the colour
// display flag and whether the terminal reports a mouse, and puts every
// colour back to its start value.
void detectVideo();
std::uint8_t displayClass();
// 1 when the display is used in colour; selects the dialog colour row.
std::uint8_t colourDisplayFlag();

}  // namespace kestrova::kit
