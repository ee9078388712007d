#include "platform/ncurses/terminal_type.h"

#include <curses.h>
#include <term.h>  // last: it defines a macro for every capability name

namespace kestrova::platform::ncurses {

std::optional<int> terminalColours(const char* type, int descriptor)
{
    int status = 0;
    if (setupterm(type, descriptor, &status) != OK || status != 1)
        return std::nullopt;
    const int colours = tigetnum("colors");
    del_curterm(cur_term);
    return colours > 0 ? colours : 0;
}

}  // namespace kestrova::platform::ncurses
