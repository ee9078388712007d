#pragma once
#include <string>
#include <vector>

#include "cli/command_table.h"

namespace kestrova::cli {

struct ParsedCommandLine {
    const CommandRow* command = nullptr;  // null when the line was refused
    Invocation invocation;
    std::string problem;  // why there is no command
};

// The arguments after the program's name, against the command table.
// Names are taken as they are, even when they begin with a dash.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments);

}  // namespace kestrova::cli
