#pragma once
// The screen's set-up and the two colour schemes of the system.

namespace kestrova::ui {

// Puts the display into the 80-column colour (or monochrome) text mode with
// `lines` lines, lets the kit detect the display and the mouse, hides the text
// cursor and sets the kit option flags to 0x2000. Runs before any other kit
// operation; the exit path runs it again to leave a plain screen behind.
void setupScreen(int lines);

// Scheme 0 (normal) or 1 (a message box is open); any other number changes
// no colour.
void setColourScheme(int scheme);

}  // namespace kestrova::ui
