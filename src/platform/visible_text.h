#pragma once
#include <string>
#include <string_view>

namespace kestrova::platform {

// Text from outside (a stored name) as it may be written to a terminal:
// printable ASCII stays, a backslash is doubled and every other byte becomes
// \xHH, so that such text can never move the cursor, clear the screen or start
// a terminal sequence (UTF-8 and the 8-bit controls included).
std::string visibleText(std::string_view text);

// The same, but in a UTF-8 locale a well-formed UTF-8 character stays as it
// is, unless it is a control or a mark that moves or hides text (a
// direction override, a zero-width mark, a line separator).
std::string visibleCharacters(std::string_view text);

}  // namespace kestrova::platform
