#pragma once
#include <string>
#include <string_view>

namespace kestrova::cli {

// One line on standard error, after the command's name.
void reportProblem(std::string_view text);

// Whether everything written to standard output reached it (a full disk or
// a closed pipe must not look like success).
bool standardOutputReached();

// A name from an album or the command line, escaped and in quotes.
std::string quotedName(std::string_view name);

}  // namespace kestrova::cli
