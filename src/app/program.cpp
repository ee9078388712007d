#include "app/program.h"

#include "app/album_search.h"
#include "app/exit_path.h"
#include "app/extraction_run.h"
#include "app/start_up.h"
#include "builder/run_builder.h"
#include "platform/ascii_text.h"

namespace kestrova::app {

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

void runProgram(int argc, char** argv)
{
    startUp();
    if (argc > 1 && isBuildArgument(argv[1])) {
        const builder::BuilderEnding ending = builder::runBuilder();
        if (ending.message)
            exitWithMessage(ending.status, "%s", ending.message->c_str());
        exitWithMessage(ending.status, nullptr);
    }
    findAlbum();
    runExtraction();
    exitWithMessage(255, "Thank you for supporting Brimwell Software, Inc.");
}

}  // namespace kestrova::app
