/*
 * Loads a terminal type's terminfo entry with setupterm, copies the few facts callers ask for into
 * the object, and owns the entry until the destructor frees it.
 */
#include "platform/ncurses/terminfo_entry.h"

#include <algorithm>
#include <cstring>

#include "platform/ncurses/curses_screen.h"

#include <curses.h>
#include <term.h>  // last: it defines a macro for every capability name

namespace kestrova::platform::ncurses {

std::unique_ptr<TerminfoEntry> TerminfoEntry::load(const char* type, int descriptor)
{
    int status = 0;
    if (setupterm(type, descriptor, &status) != OK || status != 1)
        return nullptr;
    std::unique_ptr<TerminfoEntry> loaded(new TerminfoEntry);
    // setupterm leaves what it loaded in cur_term, and the lookups below read that same current
    // entry.
    loaded->entry_ = cur_term;
    // tigetnum gives a negative number for a missing capability; that becomes 0 colours.
    loaded->colours_ = std::max(tigetnum("colors"), 0);
    const char* mouseKey = terminfoString("kmous");
    const char* names = cur_term->type.term_names;
    loaded->reportsMouse_ = (mouseKey && *mouseKey != '\0') || (names && std::strstr(names, "xterm") != nullptr);
    if (const int entryRows = tigetnum("lines"); entryRows > 0)
        loaded->rows_ = entryRows;
    if (const int entryColumns = tigetnum("cols"); entryColumns > 0)
        loaded->columns_ = entryColumns;
    return loaded;
}

TerminfoEntry::~TerminfoEntry()
{
    del_curterm(entry_);
}

}  // namespace kestrova::platform::ncurses
