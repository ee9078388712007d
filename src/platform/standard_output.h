#pragma once
// What standard output leads to, for a command that draws there.
#include <optional>

namespace kestrova::platform {

// The width of the terminal standard output is; nullopt when it is not a
// terminal (a pipe, a file) or the terminal does not tell.
std::optional<int> standardOutputColumns();

}  // namespace kestrova::platform
