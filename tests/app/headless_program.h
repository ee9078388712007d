#pragma once
// Runs the program's entry in a child process on the headless terminal, as
// it runs for a user: in a folder, with arguments and scripted keys. The
// child's closing message, exit status and screens come back to the test.
#include <string>
#include <vector>

#include "platform/terminal.h"

namespace kestrova::testing {

struct ProgramOutcome {
    bool exited = false;      // false: killed by a signal (a script that ran out aborts)
    int status = -1;          // exit status, or the signal number
    std::string standardOutput;
    // Every frame the program presented: rows as PC character bytes.
    std::vector<std::vector<std::string>> screens;
    // Attributes of the same screens, one byte per cell, row by row.
    std::vector<std::vector<std::uint8_t>> attributes;
};

struct ProgramSetup {
    std::string folder;
    std::vector<std::string> arguments;  // after the program name
    std::vector<int> keys;
    platform::TerminalStart startAnswer = platform::TerminalStart::ready;
};

ProgramOutcome runHeadlessProgram(const ProgramSetup& setup);
ProgramOutcome runHeadlessProgram(const std::string& folder, std::vector<std::string> arguments = {},
                                  std::vector<int> keys = {});

// Whether any of the screens shows text on some row.
bool anyScreenShows(const ProgramOutcome& outcome, const std::string& text);

}  // namespace kestrova::testing
