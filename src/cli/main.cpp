// kestrova-album: the album store for scripts, with no screen.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/messages.h"
#include "cli/usage_text.h"
#include "platform/interrupts.h"
#include "platform/standard_streams.h"

namespace {

using namespace kestrova::cli;

// --help and --version: text on standard output that must reach it.
ExitStatus show(const std::string& text, const char* what)
{
    std::fputs(text.c_str(), stdout);
    if (standardOutputReached())
        return ExitStatus::success;
    reportProblem(std::string("cannot write the ") + what);
    return ExitStatus::photoFailed;
}

ExitStatus run(const Invocation& invocation)
{
    switch (invocation.command) {
    case Command::help:
        return show(helpText(), "help");
    case Command::version:
        return show(versionText(), "version");
    case Command::list:
        return runList(invocation.album);
    case Command::test:
        return runTest(invocation.album);
    case Command::extract:
        return runExtract(invocation.album, invocation.targetDirectory, invocation.photos);
    case Command::salvage:
        return runSalvage(invocation.album, invocation.targetDirectory);
    case Command::cat:
        return runCat(invocation.album, invocation.photos.front());
    case Command::create:
        return runCreate(invocation.album, invocation.photos);
    case Command::show:
        return runShow(invocation.album, invocation.photo, invocation.width);
    }
    return ExitStatus::usageError;
}

}  // namespace

int main(int argc, char** argv)
{
    if (!kestrova::platform::holdStandardStreams())
        return static_cast<int>(ExitStatus::photoFailed);
    // extract, salvage and create write under hidden names; an interruption removes them.
    kestrova::platform::installInterruptHandlers();

    const std::vector<std::string> arguments(argc > 0 ? argv + 1 : argv, argv + argc);
    const ParsedCommandLine parsed = parseCommandLine(arguments);
    if (!parsed.invocation) {
        reportProblem(parsed.problem);
        std::fputs(std::string(usageLines()).c_str(), stderr);
        return static_cast<int>(ExitStatus::usageError);
    }
    return static_cast<int>(run(*parsed.invocation));
}
