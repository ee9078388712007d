/*
 * Sets up the screen, then refuses to go on, with a message and status 0, when the display class
 * ranks below VGA.
 */
#include "app/start_up.h"

#include <string>

#include "kit/video.h"
#include "ui/screen_setup.h"

namespace kestrova::app {

std::optional<ui::RunEnding> startUp()
{
    ui::setupScreen(25);
    if (kit::displayClass() < kit::vgaDisplay)
        return ui::RunEnding{0, std::string(versionText) + " only works with VGAs or better!"};
    return std::nullopt;
}

}  // namespace kestrova::app
