/*
 * Swaps the process-wide LC_CTYPE locale on construction and puts the saved one back on
 * destruction, so overlapping instances must nest.
 */
#include "platform/ncurses/character_locale.h"

#include <clocale>
#include <cstring>
#include <langinfo.h>

namespace kestrova::platform::ncurses {

CharacterLocale::CharacterLocale()
{
    // Kept as a copy, since a later setlocale call may overwrite the string returned here.
    saved_ = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "");
    unicode_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

CharacterLocale::~CharacterLocale()
{
    std::setlocale(LC_CTYPE, saved_.c_str());
}

}  // namespace kestrova::platform::ncurses
