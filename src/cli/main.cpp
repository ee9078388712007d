// kestrova-album: the album store for scripts, with no screen.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/messages.h"
#include "cli/usage_text.h"
#include "platform/interrupts.h"
#include "platform/standard_streams.h"

int main(int argc, char** argv)
{
    using namespace kestrova::cli;
    if (!kestrova::platform::holdStandardStreams())
        return static_cast<int>(ExitStatus::photoFailed);
    // extract, salvage and create write under hidden names; an interruption removes them.
    kestrova::platform::installInterruptHandlers();

    const std::vector<std::string> arguments(argc > 0 ? argv + 1 : argv, argv + argc);
    const ParsedCommandLine parsed = parseCommandLine(arguments);
    if (!parsed.command) {
        reportProblem(parsed.problem);
        std::fputs(usageLines().c_str(), stderr);
        return static_cast<int>(ExitStatus::usageError);
    }
    return static_cast<int>(parsed.command->handler(parsed.invocation));
}
