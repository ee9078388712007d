/*
 * Checks how a list of argument words is parsed into a command with its invocation, or into the
 * text of a refusal. One table holds lines that must be accepted, with the fields each has to
 * yield; the other holds lines that must be refused, with the exact problem text. Each test walks
 * its table and traces the arguments, so a failure names its row. No album or folder named in the
 * tables is created, so the rows rest on the words alone.
 */
#include <gtest/gtest.h>

#include "cli/command_line.h"

namespace kestrova::cli {
namespace {

using Arguments = std::vector<std::string>;

// What one line of arguments must parse into. A row without a progress option leaves the last
// field out and so expects whenTerminal.
struct AcceptedCase {
    Arguments arguments;
    std::string command;
    std::string album;
    // Empty for a command that takes no DIR; "." when extract or salvage is given none.
    std::string targetDirectory;
    Arguments photos;
    ProgressChoice progress = ProgressChoice::whenTerminal;
};

TEST(CommandLine, AcceptsEachCommandWithItsOperands)
{
    // In the row with two "--", -q sets never, the first "--" ends the options, the second is the
    // album's name and out is the folder. Photos keep their order and their duplicates: P2.GIF
    // given twice to create stays twice.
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
        // The progress options stand before the album, the last one counting;
        // after it they are names, and "--" lets an album be named like one.
        {{"extract", "--progress", "A.ALB"}, "extract", "A.ALB", ".", {}, ProgressChoice::always},
        {{"extract", "-q", "--progress", "A.ALB", "out"}, "extract", "A.ALB", "out", {}, ProgressChoice::always},
        {{"salvage", "--progress", "-q", "A.ALB"}, "salvage", "A.ALB", ".", {}, ProgressChoice::never},
        {{"create", "--no-progress", "A.ALB", "P1.GIF"}, "create", "A.ALB", "", {"P1.GIF"}, ProgressChoice::never},
        {{"extract", "--", "-q", "out"}, "extract", "-q", "out", {}},
        {{"extract", "-q", "--", "--", "out"}, "extract", "--", "out", {}, ProgressChoice::never},
        {{"extract", "A.ALB", ".", "-q", "--progress"}, "extract", "A.ALB", ".", {"-q", "--progress"}},
        {{"create", "A.ALB", "--progress"}, "create", "A.ALB", "", {"--progress"}},
        {{"list", "-q"}, "list", "-q", "", {}},
    };
    for (const AcceptedCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const ParsedCommandLine parsed = parseCommandLine(c.arguments);
        // Must stop here on a refusal, since the lines below read through parsed.command; the
        // parser's own problem text then says why.
        ASSERT_TRUE(parsed.command) << parsed.problem;
        EXPECT_EQ(parsed.command->name, c.command);
        EXPECT_EQ(parsed.invocation.album, c.album);
        EXPECT_EQ(parsed.invocation.targetDirectory, c.targetDirectory);
        EXPECT_EQ(parsed.invocation.photos, c.photos);
        EXPECT_EQ(parsed.invocation.progress, c.progress);
    }
}

struct RefusedCase {
    Arguments arguments;
    std::string problem;
};

TEST(CommandLine, RefusesUnknownCommandsWrongCountsAndAnEmptyDir)
{
    // Options and the "--" that ends them do not count as operands: salvage -- is left with no
    // album, and create -q A.ALB with no photo. cat takes no options, so --progress counts as a
    // name and makes three operands where two are allowed. An unknown command is quoted with its
    // escape byte spelled out as \x1b, so that it cannot act on the terminal.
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
        {{"extract", "--progress"}, "wrong number of arguments for extract"},
        {{"create", "-q", "A.ALB"}, "wrong number of arguments for create"},
        {{"salvage", "--"}, "wrong number of arguments for salvage"},
        // Only the long commands take them.
        {{"cat", "--progress", "A.ALB", "P1.GIF"}, "wrong number of arguments for cat"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const ParsedCommandLine parsed = parseCommandLine(c.arguments);
        // A refusal leaves no command behind, only the problem's text, so a caller can tell the
        // two outcomes apart by command alone.
        EXPECT_FALSE(parsed.command);
        EXPECT_EQ(parsed.problem, c.problem);
    }
}

}  // namespace
}  // namespace kestrova::cli
