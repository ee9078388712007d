#pragma once
// The 16 VGA text colours on terminals with 8, 16 or 256 colours. The
// terminal's palette is never redefined: 256-colour terminals get the colour
// cube entries nearest the VGA colours, so the screen looks the same whatever
// theme the user chose; 8-colour terminals show bright foregrounds in bold.
#include <cstdint>
#include <optional>

namespace kestrova::platform::ncurses {

enum class ColourDepth { eight, sixteen, cube };

// nullopt: fewer than 8 colours.
std::optional<ColourDepth> colourDepth(int terminalColours);

struct CursesColour {
    int foreground = 0;  // curses colour numbers
    int background = 0;
    bool bold = false;
    bool operator==(const CursesColour&) const = default;
};

// Bit 7 (blink) is ignored: the system never sets it.
CursesColour cursesColour(std::uint8_t attribute, ColourDepth depth);

}  // namespace kestrova::platform::ncurses
