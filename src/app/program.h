#pragma once
#include <string_view>

namespace kestrova::app {

// The argument that selects the builder: "build", ASCII letter case ignored,
// the whole word.
bool isBuildArgument(std::string_view argument);

// Start-up, the choice of mode from the first argument, the run, and the
// exit path with the ending the run gave back: the one place the program
// ends. Never returns.
[[noreturn]] void runProgram(int argc, char** argv);

}  // namespace kestrova::app
