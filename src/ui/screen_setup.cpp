/*
 * Takes the terminal into the program's text mode and back out, and switches the kit's shared
 * colours between two schemes. leaveScreen builds on setupScreen, which it runs again before it
 * clears and releases the terminal.
 */
#include "ui/screen_setup.h"

#include "kit/colours.h"
#include "kit/mouse.h"
#include "kit/options.h"
#include "kit/screen.h"
#include "kit/terminal_link.h"
#include "kit/video.h"
#include "kit/windows.h"

namespace kestrova::ui {
namespace {

struct Scheme {
    kit::DialogColourRow dialogRow;
    kit::ColourSet currentWindow;
};

constexpr Scheme normalScheme{{0x17, 0x1F, 0x70, 0x1F, 0x17}, {.text = 0x17, .bright = 0x1F, .reverse = 0x71, .frame = 0x17}};
constexpr Scheme messageBoxScheme{{0x30, 0x30, 0x07, 0x30, 0x30}, {.text = 0x30, .bright = 0x30, .reverse = 0x07, .frame = 0x30}};
constexpr kit::ColourSet normalMessageWindows{.text = 0x30, .bright = 0x37, .reverse = 0x70, .frame = 0x30};

}  // namespace

void setupScreen(int lines)
{
    kit::setTextMode(lines);
    kit::detectVideo();
    kit::setUpMouse();
    kit::hideCursor();
    // Replaces the whole set of flags, so options added earlier are gone after a second set-up.
    kit::setOptions(kit::option::pointerToDialog);
}

void leaveScreen()
{
    setupScreen(25);
    kit::shutDownMouse();
    // The base window is made active first, so that the clearing and the cursor position apply to
    // it and not to a window left open.
    kit::activateWindow(kit::baseWindow);
    kit::showCursor();
    kit::clearWindow();
    kit::placeCursor(0, 0);
    // Last, because the steps before it still work on the terminal.
    kit::releaseTerminal();
}

void setColourScheme(int scheme)
{
    const Scheme* chosen = scheme == 0 ? &normalScheme : scheme == 1 ? &messageBoxScheme : nullptr;
    if (chosen)
        kit::dialogColourTable().colour = chosen->dialogRow;
    // Only scheme 0 sets the message window colours; opening a box leaves them alone.
    if (scheme == 0)
        kit::setMessageWindowColours(normalMessageWindows);
    // Runs after the table row is written so that it works from the new colours, and runs for an
    // unknown scheme number too.
    kit::refreshDialogColours();
    if (chosen)
        kit::setCurrentWindowColours(chosen->currentWindow);
}

}  // namespace kestrova::ui
