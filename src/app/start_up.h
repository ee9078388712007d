#pragma once

namespace kestrova::app {

inline constexpr const char* versionText = "Kestrova 1.00";

// Sets up the 25-line screen and returns only when the display can show the
// program in colour; otherwise ends it with the display message, status 0.
void startUp();

}  // namespace kestrova::app
