#pragma once
#include <optional>

#include "ui/run_ending.h"

namespace kestrova::app {

inline constexpr const char* versionText = "Kestrova 1.00";

// Sets up the 25-line screen. When the display cannot show the program in
// colour: the ending with the display message, status 0; else none.
std::optional<ui::RunEnding> startUp();

}  // namespace kestrova::app
