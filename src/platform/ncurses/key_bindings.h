#pragma once
// Which ncurses key codes stand for the kit's extended keys on the current
// screen. Each key is looked up under its terminfo name, then under the
// sequences xterm and tmux send, which are defined where the terminal's entry
// lacks them: screen and screen-256color have no Ctrl+Left, Ctrl+Right or
// Ctrl+End, and tmux sends Home as \e[1~ whatever TERM says.
#include <map>

namespace kestrova::platform::ncurses {

// ncurses key code -> PC key code. Defines the missing sequences as it goes.
std::map<int, int> bindKeys();

}  // namespace kestrova::platform::ncurses
