#pragma once
// The kit's colour variables: every window's own four colours (the active
// window's are the current-window colours), the message-window class and the
// dialog colour table. Each colour is a PC text attribute byte.
#include <array>
#include <cstdint>

namespace kestrova::kit {

struct ColourSet {
    std::uint8_t text = 0x07;     // fill and plain text
    std::uint8_t bright = 0x0F;   // window title
    std::uint8_t reverse = 0x70;
    std::uint8_t frame = 0x07;
    bool operator==(const ColourSet&) const = default;
};

inline constexpr ColourSet startWindowColours{0x07, 0x0F, 0x70, 0x07};
inline constexpr ColourSet startMessageColours{0x07, 0x0F, 0x70, 0x07};

// Entries of a dialog colour row.
namespace dialogEntry {
inline constexpr int text = 0;   // background, plain text, list items without focus
inline constexpr int field = 1;  // fields without focus
inline constexpr int focus = 2;  // the focused field or list item
inline constexpr int title = 3;  // title on the top frame line, hint line
inline constexpr int frame = 4;
}  // namespace dialogEntry

using DialogColourRow = std::array<std::uint8_t, 5>;

struct DialogColourTable {
    DialogColourRow colour{0x17, 0x1F, 0x70, 0x1F, 0x17};
    DialogColourRow monochrome{0x07, 0x0F, 0x70, 0x0F, 0x07};
    DialogColourRow active{0x17, 0x1F, 0x70, 0x1F, 0x17};  // the copy a dialog run uses
};

// The active window's colours; setting them changes that window's own.
ColourSet currentWindowColours();
void setCurrentWindowColours(ColourSet colours);

// The colour class of message windows. A colour given as 0 stays unchanged.
ColourSet messageWindowColours();
void setMessageWindowColours(ColourSet colours);

// The kit's own table; written in place.
DialogColourTable& dialogColourTable();
// Copies the colour row (colour display) or the monochrome row into the
// active row, as every dialog run does first; no window is touched.
void refreshDialogColours();

}  // namespace kestrova::kit
