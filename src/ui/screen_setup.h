#pragma once
// The screen's set-up and the two colour schemes of the system.

namespace kestrova::ui {

// Puts the display into the 80-column colour (or monochrome) text mode with
// `lines` lines, lets the kit detect the display and the mouse, hides the text
// cursor and sets the kit option flags to 0x2000. Runs before any other kit
// operation; the exit path runs it again to leave a plain screen behind.
void setupScreen(int lines);

// The screen left plain (set up again, the mouse shut down, cleared, the
// cursor shown at the top) and the terminal given back as it was, so that
// what is printed next stands after the program's screen.
void leaveScreen();

// Scheme 0 (normal) or 1 (a message box is open); any other number changes
// no colour.
void setColourScheme(int scheme);

}  // namespace kestrova::ui
