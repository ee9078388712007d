// Prints the name of every row of the command table, one a line, for the
// completion's test to hold the completion against.
#include <cstdio>
#include <string>

#include "cli/command_table.h"

int main()
{
    for (const kestrova::cli::CommandRow& row : kestrova::cli::commandTable())
        std::puts(std::string(row.name).c_str());
    return 0;
}
