#include "app/program.h"

#include <optional>
#include <string>

#include "app/exit_path.h"
#include "app/extraction_run.h"
#include "app/start_up.h"
#include "builder/run_builder.h"
#include "platform/ascii_text.h"

namespace kestrova::app {

namespace {

// Start-up, then the mode the first argument chooses, run to its ending.
// An extraction is made ready first: its first photos are written (with no
// names yet) while the screen is set up.
ui::RunEnding runChosenMode(int argc, char** argv)
{
    if (argc > 1 && isBuildArgument(argv[1])) {
        if (std::optional<ui::RunEnding> refused = startUp())
            return *refused;
        return builder::runBuilder();
    }
    PreparedExtraction extraction;
    if (std::optional<ui::RunEnding> refused = startUp())
        return *refused;
    return runExtraction(extraction);
}

}  // namespace

bool isBuildArgument(std::string_view argument)
{
    constexpr std::string_view word = "BUILD";
    if (argument.size() != word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (platform::upperAscii(argument[i]) != word[i])
            return false;
    }
    return true;
}

void runProgram(int argc, char** argv) { exitWithMessage(runChosenMode(argc, argv)); }

}  // namespace kestrova::app
