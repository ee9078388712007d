#pragma once
// Message windows: three rows, one formatted line, in the message-window
// colours; they stay on screen until closed.
#include <cstdint>

#include "kit/windows.h"

namespace kestrova::kit {

// Row and column -1 centre it; a line too long for the screen is cut. The
// line is drawn in `colour`. Shown at once.
WindowHandle openMessageWindow(int row, int column, std::uint8_t colour, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
// Removes it and puts back the screen under it; the terminal shows that with
// the next frame the kit presents.
void closeMessageWindow(WindowHandle window);

}  // namespace kestrova::kit
