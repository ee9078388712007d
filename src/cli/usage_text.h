#pragma once
// The words of the usage lines and of --help, made from the command table.
#include <string>

#include "cli/command_table.h"

namespace kestrova::cli {

// What follows a row's name in its usage line: its options and operands.
std::string synopsisOf(const CommandRow& row);

// The synopsis, one line a command, shown with every usage error.
std::string usageLines();

// The synopsis, what each command does and the exit statuses (--help).
std::string helpText();

// "list, cat, ... and --version": the rows that write to standard output.
std::string standardOutputWriters();
// "extract, salvage and create": the rows that may show their progress.
std::string progressShowers();

// The program's name and version, one line (--version).
std::string versionText();

// --help and --version: their text on standard output, which must reach it.
ExitStatus runHelp(const Invocation& invocation);
ExitStatus runVersion(const Invocation& invocation);

}  // namespace kestrova::cli
