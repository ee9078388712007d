#pragma once
// The single way out of the program: a plain screen, the terminal given back
// as it was, an optional closing message on standard output, the status.
#include <string>

#include "ui/run_ending.h"

namespace kestrova::app {

// Ends the program as the run asked. Never returns.
[[noreturn]] void exitWithMessage(const ui::RunEnding& ending);

// Prints text on standard output and ends with status 0, leaving the
// terminal alone. Never returns.
[[noreturn]] void exitWithInformation(const std::string& text);

// A closing message as it is printed: outside text in it (an album's name)
// made visible (its characters as they are in a UTF-8 locale, control bytes
// and broken sequences escaped), then one line end, since a POSIX shell does not start its
// prompt on a line of its own.
std::string closingLine(const std::string& message);

}  // namespace kestrova::app
