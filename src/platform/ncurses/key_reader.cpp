/*
 * Turns what ncurses reads from the keyboard and the mouse into decoded events. The loop in next()
 * first asks the decoder for a finished event, and only when it has none waits for input and feeds
 * that in. A resize or the end of input goes straight to the caller. The ncurses screen must
 * already be open, since the calls here work on stdscr.
 */
#include "platform/ncurses/key_reader.h"

#include <cerrno>

#include "platform/ncurses/key_bindings.h"

#include <curses.h>

namespace kestrova::platform::ncurses {
namespace {

constexpr mmask_t clickButtons = BUTTON1_RELEASED | BUTTON3_RELEASED;

}  // namespace

KeyReader::KeyReader() : decoder_(bindKeys()) {}

ReadResult KeyReader::next()
{
    for (;;) {
        if (auto event = decoder_.next())
            return {ReadKind::event, *event};
        wtimeout(stdscr, decoder_.holdsEsc() ? escDelayMilliseconds : -1);
        // ERR alone does not tell an interrupted read from a lost terminal; a stale EINTR would
        // keep the loop going after the input has ended.
        errno = 0;
        wint_t input = 0;
        const int got = wget_wch(stdscr, &input);
        if (got == ERR) {
            if (decoder_.holdsEsc())
                decoder_.quiet();
            else if (errno != EINTR)
                return {ReadKind::ended, {}};
        } else if (got == KEY_CODE_YES && input == KEY_RESIZE) {
            return {ReadKind::resized, {}};
        } else if (got == KEY_CODE_YES && input == KEY_MOUSE) {
            MEVENT mouse{};
            // ncurses takes an X10 report's coordinate bytes as they come: one
            // below '!' gives a cell above or left of the screen.
            if (getmouse(&mouse) == OK && (mouse.bstate & clickButtons) != 0 && mouse.y >= 0 && mouse.x >= 0)
                decoder_.click(mouse.y, mouse.x);
        } else if (got == KEY_CODE_YES) {
            decoder_.functionKey(static_cast<int>(input));
        } else {
            decoder_.character(static_cast<char32_t>(input));
        }
    }
}

bool startMouse()
{
    mouseinterval(0);
    return mousemask(clickButtons, nullptr) != 0 && has_mouse();
}

}  // namespace kestrova::platform::ncurses
