/*
 * Reads and writes the colours kept in the active window's record and in the kit's shared state.
 * The functions only store values and draw nothing, so a new colour shows when something is next
 * drawn with it.
 */
#include "kit/colours.h"

#include "kit/kit_state.h"

namespace kestrova::kit {
namespace {

std::uint8_t keptUnlessZero(std::uint8_t given, std::uint8_t current) { return given ? given : current; }

}  // namespace

ColourSet currentWindowColours() { return detail::activeWindowRecord().colours; }

void setCurrentWindowColours(ColourSet colours) { detail::activeWindowRecord().colours = colours; }

ColourSet messageWindowColours() { return detail::state().messageColours; }

void setMessageWindowColours(ColourSet colours)
{
    // Merged in place: {0x1F, 0, 0, 0} given over {0x07, 0x0F, 0x70, 0x07} leaves {0x1F, 0x0F,
    // 0x70, 0x07}.
    ColourSet& held = detail::state().messageColours;
    held.text = keptUnlessZero(colours.text, held.text);
    held.bright = keptUnlessZero(colours.bright, held.bright);
    held.reverse = keptUnlessZero(colours.reverse, held.reverse);
    held.frame = keptUnlessZero(colours.frame, held.frame);
}

DialogColourTable& dialogColourTable() { return detail::state().dialogColours; }

void refreshDialogColours()
{
    DialogColourTable& table = dialogColourTable();
    // The whole row is replaced, so a change made to the active row itself lasts only until the
    // next refresh.
    table.active = colourDisplayFlag() ? table.colour : table.monochrome;
}

}  // namespace kestrova::kit
