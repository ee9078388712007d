#pragma once
// How a run wants the program to end: the exit status and the closing
// message, if any. Runs hand it back; the entry point alone ends the program.
#include <optional>
#include <string>

namespace kestrova::ui {

struct RunEnding {
    int status = 0;
    std::optional<std::string> message;
};

}  // namespace kestrova::ui
