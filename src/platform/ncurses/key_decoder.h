#pragma once
// Turns what ncurses reads into the kit's input: PC key codes and clicks.
// ncurses hands Alt+letter over as Esc followed at once by the letter; the
// decoder holds an Esc back until it knows whether a letter follows. A key it
// has no PC code for comes out as keys::unassigned, so that it is refused
// aloud rather than lost.
#include <deque>
#include <map>
#include <optional>

#include "platform/terminal.h"

namespace kestrova::platform::ncurses {

class KeyDecoder {
public:
    // functionKeys: ncurses key code -> PC key code.
    explicit KeyDecoder(std::map<int, int> functionKeys);

    void character(char32_t character);
    void functionKey(int code);
    void click(int row, int column);
    // Nothing followed a held Esc in time: it was the Esc key itself.
    void quiet();

    bool holdsEsc() const { return escHeld_; }
    std::optional<InputEvent> next();

private:
    void emitKey(int key);
    void releaseEsc();

    std::map<int, int> functionKeys_;
    bool escHeld_ = false;
    std::deque<InputEvent> ready_;
};

}  // namespace kestrova::platform::ncurses
