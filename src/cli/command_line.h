#pragma once
#include <optional>
#include <string>
#include <vector>

namespace kestrova::cli {

enum class Command { help, version, list, test, extract, salvage, cat, create, show };

struct Invocation {
    Command command = Command::help;
    std::string album;
    std::string targetDirectory;       // extract, salvage: where the photos go
    std::vector<std::string> photos;   // create: in album order; extract: the chosen ones; cat: the one
    std::string photo;                 // show: the stored name
    int width = 0;                     // show: columns; 0 for the terminal's width
};

struct ParsedCommandLine {
    std::optional<Invocation> invocation;
    std::string problem;  // why there is no invocation
};

// The arguments after the program's name. Names are taken as they are,
// even when they begin with a dash.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments);

}  // namespace kestrova::cli
