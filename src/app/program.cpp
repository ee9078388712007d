/*
 * Turns the command line into one run and one exit, looking at the first argument alone. An
 * information argument is answered and ends the program there; otherwise a mode is chosen and its
 * ending is handed to exitWithMessage. Both modes pass through startUp, which can refuse with an
 * ending of its own.
 */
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

constexpr const char* usageText =
    "Usage: kestrova          extract every photo of the first *.ALB album here\n"
    "       kestrova build    build an album from the *.GIF photos here, in the\n"
    "                         Photo Album Builder\n"
    "       kestrova --help | -h | --version\n"
    "Any other first argument extracts, as none does. Scripts: kestrova-album --help.\n";

// Start-up, then the mode the first argument chooses, run to its ending.
// An extraction's album is found, opened and read before the screen is set
// up; no photo is written until the run.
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
    // Equal lengths keep argument[i] in range below, and turn away "builds" although its first
    // five letters match.
    if (argument.size() != word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (platform::upperAscii(argument[i]) != word[i])
            return false;
    }
    return true;
}

std::optional<std::string> informationFor(std::string_view argument)
{
    if (argument == "--version")
        return std::string(versionText) + "\n";
    if (argument == "--help" || argument == "-h")
        return std::string(usageText);
    return std::nullopt;
}

void runProgram(int argc, char** argv)
{
    if (argc > 1) {
        if (const std::optional<std::string> information = informationFor(argv[1]))
            exitWithInformation(*information);
    }
    // The mode runs in a function of its own, so its locals, the open album among them, are
    // destroyed before the exit: std::exit would not unwind them.
    exitWithMessage(runChosenMode(argc, argv));
}

}  // namespace kestrova::app
