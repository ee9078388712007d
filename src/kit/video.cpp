/*
 * Derives the kit's display settings from the terminal's start result and the text mode in use.
 */
#include "kit/video.h"

#include "kit/kit_state.h"
#include "kit/terminal_link.h"

namespace kestrova::kit {

bool displayShowsColour() { return startTerminal() == platform::TerminalStart::ready; }

void detectVideo()
{
    detail::KitState& kit = detail::state();
    // Goes by the stored mode, so a mode set must come before detection to count.
    const bool colour = kit.mode != monochromeTextMode;
    kit.displayClass = colour ? vgaDisplay : monochromeDisplay;
    kit.colourDisplay = colour ? 1 : 0;
    kit.mouseDriver = terminalShown() && detail::terminal().hasMouse();
    kit.messageColours = startMessageColours;
    kit.dialogColours = DialogColourTable{};
    // Open windows get the start colours too, but cells already drawn keep their attributes.
    for (detail::Window& window : kit.windows)
        window.colours = startWindowColours;
}

std::uint8_t displayClass() { return detail::state().displayClass; }

std::uint8_t colourDisplayFlag() { return detail::state().colourDisplay; }

}  // namespace kestrova::kit
