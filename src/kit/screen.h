#pragma once
// The kit's screen operations: modes, line count, the text cursor and
// showing the screen on the terminal.
#include "kit/text_screen.h"

namespace kestrova::kit {

inline constexpr int colourTextMode = 3;
inline constexpr int monochromeTextMode = 7;
inline constexpr int screenColumns = 80;

const TextScreen& screen();

// Colour mode 3, or monochrome mode 7 where the display shows no colour:
// 80 columns on `lines` rows (1 to 50), the screen cleared and the cursor
// home, shown.
void setTextMode(int lines);
int videoMode();

void showCursor();  // with its normal shape
void hideCursor();
// Screen coordinates; placeCursor (kit/windows.h) takes window ones.
void moveCursor(int row, int column);
void setCursorShape(CursorShape shape);
TextCursor cursor();
// A stack of position, shape and visibility.
void saveCursor();
void restoreCursor();

// Hands the screen to the terminal; the backend sends only what changed.
void presentScreen();

}  // namespace kestrova::kit
