#include <gtest/gtest.h>

#include "cli/command_line.h"

namespace kestrova::cli {
namespace {

using Arguments = std::vector<std::string>;

struct AcceptedCase {
    Arguments arguments;
    std::string command;
    std::string album;
    std::string targetDirectory;
    Arguments photos;
};

TEST(CommandLine, AcceptsEachCommandWithItsOperands)
{
    const AcceptedCase cases[] = {
        {{"--help"}, "--help", "", "", {}},
        {{"-h"}, "--help", "", "", {}},
        {{"list", "A.ALB"}, "list", "A.ALB", "", {}},
        {{"test", "A.ALB"}, "test", "A.ALB", "", {}},
        {{"extract", "A.ALB"}, "extract", "A.ALB", ".", {}},
        {{"extract", "A.ALB", "out"}, "extract", "A.ALB", "out", {}},
        {{"extract", "A.ALB", ".", "P1.GIF", "p2.gif"}, "extract", "A.ALB", ".", {"P1.GIF", "p2.gif"}},
        {{"salvage", "A.ALB"}, "salvage", "A.ALB", ".", {}},
        {{"salvage", "A.ALB", "out"}, "salvage", "A.ALB", "out", {}},
        {{"cat", "A.ALB", "P1.GIF"}, "cat", "A.ALB", "", {"P1.GIF"}},
        {{"--version"}, "--version", "", "", {}},
        {{"create", "A.ALB", "P1.GIF"}, "create", "A.ALB", "", {"P1.GIF"}},
        {{"create", "A.ALB", "P2.GIF", "P1.GIF", "P2.GIF"}, "create", "A.ALB", "", {"P2.GIF", "P1.GIF", "P2.GIF"}},
        // Names are names, even with a leading dash.
        {{"list", "-h"}, "list", "-h", "", {}},
        {{"create", "-A.ALB", "--help"}, "create", "-A.ALB", "", {"--help"}},
    };
    for (const AcceptedCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const ParsedCommandLine parsed = parseCommandLine(c.arguments);
        ASSERT_TRUE(parsed.command) << parsed.problem;
        EXPECT_EQ(parsed.command->name, c.command);
        EXPECT_EQ(parsed.invocation.album, c.album);
        EXPECT_EQ(parsed.invocation.targetDirectory, c.targetDirectory);
        EXPECT_EQ(parsed.invocation.photos, c.photos);
    }
}

struct RefusedCase {
    Arguments arguments;
    std::string problem;
};

TEST(CommandLine, RefusesUnknownCommandsWrongCountsAndAnEmptyDir)
{
    const RefusedCase cases[] = {
        {{}, "no command given"},
        {{"frobnicate", "A.ALB"}, "unknown command 'frobnicate'"},
        {{"LIST", "A.ALB"}, "unknown command 'LIST'"},
        {{"\x1b[2J"}, "unknown command '\\x1b[2J'"},
        {{"--help", "list"}, "--help takes no further arguments"},
        {{"list"}, "wrong number of arguments for list"},
        {{"list", "A.ALB", "B.ALB"}, "wrong number of arguments for list"},
        {{"test"}, "wrong number of arguments for test"},
        {{"test", "A.ALB", "out"}, "wrong number of arguments for test"},
        {{"extract"}, "wrong number of arguments for extract"},
        {{"salvage"}, "wrong number of arguments for salvage"},
        {{"salvage", "A.ALB", "out", "P1.GIF"}, "wrong number of arguments for salvage"},
        {{"cat", "A.ALB"}, "wrong number of arguments for cat"},
        {{"cat", "A.ALB", "P1.GIF", "P2.GIF"}, "wrong number of arguments for cat"},
        {{"--version", "list"}, "--version takes no further arguments"},
        {{"-V"}, "unknown command '-V'"},
        {{"create"}, "wrong number of arguments for create"},
        {{"create", "A.ALB"}, "wrong number of arguments for create"},
        // An unset $DEST gives an empty DIR, which is not the current directory.
        {{"extract", "A.ALB", ""}, "extract takes no empty DIR: give . for the current directory"},
        {{"extract", "A.ALB", "", "P1.GIF"}, "extract takes no empty DIR: give . for the current directory"},
        {{"salvage", "A.ALB", ""}, "salvage takes no empty DIR: give . for the current directory"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const ParsedCommandLine parsed = parseCommandLine(c.arguments);
        EXPECT_FALSE(parsed.command);
        EXPECT_EQ(parsed.problem, c.problem);
    }
}

}  // namespace
}  // namespace kestrova::cli
