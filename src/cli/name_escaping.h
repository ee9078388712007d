#pragma once
#include <string>
#include <string_view>

namespace kestrova::cli {

// A name as it may be shown on a terminal: printable ASCII stays, a
// backslash is doubled and every other byte becomes \xHH, so that a name
// taken from an album can never move the cursor, clear the screen or start
// a terminal sequence (UTF-8 and the 8-bit controls included).
std::string escapeName(std::string_view name);

}  // namespace kestrova::cli
