#pragma once
#include <string>
#include <string_view>

namespace kestrova::platform {

// Text from outside (a stored name) as it may be written to a terminal:
// printable ASCII stays, a backslash is doubled and every other byte becomes
// \xHH, so that such text can never move the cursor, clear the screen or start
// a terminal sequence (UTF-8 and the 8-bit controls included).
std::string visibleText(std::string_view text);

}  // namespace kestrova::platform
