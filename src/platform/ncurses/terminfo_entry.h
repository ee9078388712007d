#pragma once
// What the terminfo database says about a terminal type, found out before
// anything is sent to the terminal.
#include <optional>

namespace kestrova::platform::ncurses {

// How many colours the type has (0 for none); nullopt when the type is unknown.
std::optional<int> terminalColours(const char* type, int descriptor);

}  // namespace kestrova::platform::ncurses
