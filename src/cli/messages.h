#pragma once
#include <string>
#include <string_view>

namespace kestrova::cli {

// One line on standard error, after the command's name.
void reportProblem(std::string_view text);

// A name from an album or the command line, escaped and in quotes.
std::string quotedName(std::string_view name);

}  // namespace kestrova::cli
