#pragma once
// Every kestrova-album command in one table: its name, the operands it
// takes, what runs it, and what --help says of it. The parser, the usage
// lines and --help all read this table; a new command is one row here and
// a file of its own.
#include <cstddef>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/exit_status.h"
#include "cli/progress_report.h"

namespace kestrova::cli {

// What the command line gave a command.
struct Invocation {
    std::string album = {};
    std::string targetDirectory = {};      // where photos go: "." when it was left out
    std::vector<std::string> photos = {};  // in the order given
    int width = 0;                         // "--width N"; 0 when it was not given
    ProgressChoice progress = ProgressChoice::whenTerminal;
};

// Runs a command and gives its exit status; problems go to standard error.
// A handler may take over the terminal (a full-screen view) as long as it
// gives it back before it returns: only main() ends the program.
using CommandHandler = ExitStatus (*)(const Invocation&);

inline constexpr std::size_t noOperand = 0;
inline constexpr std::size_t unlimited = std::numeric_limits<std::size_t>::max();

// Operands are counted from 1, the album's place.
struct OperandShape {
    std::size_t fewest = 0;
    std::size_t most = 0;
    std::size_t folderAt = noOperand;    // the optional target folder
    std::size_t photosFrom = noOperand;  // photo names from here to the end
    bool widthOption = false;            // "--width N" may follow the operands
};

struct CommandRow {
    std::string_view name;
    OperandShape operands;
    CommandHandler handler;
    bool writesOutput = false;  // to standard output; messages always go to standard error
    // Long work: --progress, --no-progress and -q may come before the
    // operands, and the usage lines say so before the synopsis.
    bool showsProgress = false;
    std::string_view synopsis;  // what follows the name in the usage lines
    std::string_view help;      // what it does, in lines of --help; empty for the options
};

// The commands in the order --help shows them, then --help and --version.
std::span<const CommandRow> commandTable();

// The row of that name, exactly as typed; null for none.
const CommandRow* commandNamed(std::string_view name);

}  // namespace kestrova::cli
