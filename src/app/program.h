#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace kestrova::app {

// The argument that selects the builder: "build", ASCII letter case ignored,
// the whole word.
bool isBuildArgument(std::string_view argument);

// What one of the three information arguments prints: the usage for
// "--help" and "-h", the version for "--version" (exactly these; any other
// argument selects a mode). None for any other argument.
std::optional<std::string> informationFor(std::string_view argument);

// Start-up, the choice of mode from the first argument, the run, and the
// exit path with the ending the run gave back: the one place the program
// ends. An information argument is answered on standard output before
// anything else, with status 0: no terminal, no file is touched. Never returns.
[[noreturn]] void runProgram(int argc, char** argv);

}  // namespace kestrova::app
