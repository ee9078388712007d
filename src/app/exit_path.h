#pragma once
// The single way out of the program: a plain screen, the terminal given back
// as it was, an optional closing message on standard output, the status.
#include <string>

namespace kestrova::app {

// format null prints nothing. Never returns.
[[noreturn]] void exitWithMessage(int status, const char* format, ...) __attribute__((format(printf, 2, 3)));

// A closing message as it is printed: outside text in it (an album's name)
// made visible, then one line end, since a POSIX shell does not start its
// prompt on a line of its own.
std::string closingLine(const std::string& message);

}  // namespace kestrova::app
