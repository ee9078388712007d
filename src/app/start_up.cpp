#include "app/start_up.h"

#include "app/exit_path.h"
#include "kit/video.h"
#include "ui/screen_setup.h"

namespace kestrova::app {

void startUp()
{
    ui::setupScreen(25);
    if (kit::displayClass() < kit::vgaDisplay)
        exitWithMessage(0, "%s only works with VGAs or better!", versionText);
}

}  // namespace kestrova::app
