/*
 * Holds the rows that drive the command line and gives access to them whole or by name.
 * parseCommandLine looks up the row for the first word, checks the remaining words against the
 * row's operand shape, and returns a pointer to the row together with the filled Invocation for
 * its handler. Handlers rely on that check: runCat takes the first photo without testing that
 * there is one, so a change to a shape must be matched in the handler. The table is constant, so
 * calls may come in any order.
 */
#include "cli/command_table.h"

#include <algorithm>
#include <array>

#include "cli/usage_text.h"

namespace kestrova::cli {

// Each handler is defined in its own file, NAME_command.cpp, and declared
// only here, where its row names it.
ExitStatus runList(const Invocation& invocation);
// The handlers are declared outside the unnamed namespace below. Inside it, these lines would
// declare separate functions local to this file, and the rows would not reach the definitions in
// the command files.
ExitStatus runTest(const Invocation& invocation);
ExitStatus runExtract(const Invocation& invocation);
ExitStatus runSalvage(const Invocation& invocation);
ExitStatus runCat(const Invocation& invocation);
ExitStatus runCreate(const Invocation& invocation);
ExitStatus runShow(const Invocation& invocation);
ExitStatus runBrowse(const Invocation& invocation);

namespace {

// The album is the only word taken, so photos and the target directory stay empty in the
// Invocation. "list -q A.ALB" is refused: the row does not set showsProgress, so -q counts as an
// operand and makes two.
constexpr OperandShape albumOnly{.fewest = 1, .most = 1};
// Both limits are 0, which the parser treats as a case of its own: "--help list" is refused as
// taking no further arguments.
constexpr OperandShape nothingMore{};

// The array's length is deduced, so a new row needs no count changed. Positions count the album as
// 1: "extract A.ALB out X.GIF" has three operands, so out is the target and X.GIF the one photo,
// while "extract A.ALB" alone gets "." and no photos. A row with widthOption needs a finite most,
// because the parser takes the words beyond it as the option: "show A.ALB X.GIF --width 80" has
// four words, two of them operands and two the option.
constexpr std::array rows{
    CommandRow{
        .name = "list",
        .operands = albumOnly,
        .handler = runList,
        .writesOutput = true,
        .synopsis = "ALBUM",
        .help = "print one line per photo, in album order, with no header:\n"
                "name, size in bytes, date and time (YYYY-MM-DD HH:MM:SS, as\n"
                "stored) and checksum (8 hex digits), separated by tabs. In a\n"
                "name, a byte that is not printable ASCII is shown as \\xHH and\n"
                "a backslash as \\\\. An album with no photos prints nothing. A\n"
                "damaged entry (not at its own offset, its photo past the end,\n"
                "its name not a plain file name, its date or time impossible)\n"
                "is said on standard error instead of its line, with what is\n"
                "wrong, and the status is 1.",
    },
    CommandRow{
        .name = "test",
        .operands = albumOnly,
        .handler = runTest,
        .synopsis = "ALBUM",
        .help = "read every photo and check its length and checksum; writes\n"
                "nothing. Each damaged photo is named on standard error.",
    },
    CommandRow{
        .name = "extract",
        .operands = {.fewest = 1, .most = unlimited, .folderAt = 2, .photosFrom = 3},
        .handler = runExtract,
        .showsProgress = true,
        .synopsis = "ALBUM [DIR [PHOTO...]]",
        .help = "write every sound photo into DIR (default: the current\n"
                "directory; give . for it before PHOTOs) under its stored name,\n"
                "with its stored date and time, replacing a file of that name.\n"
                "A missing DIR is made (not its parent); a missing DIR that is\n"
                "the name of a photo of the album is refused, with the form\n"
                "that extracts that photo. An empty DIR is refused.\n"
                "Given PHOTO names (letter case ignored, as in DOS names), only\n"
                "those; a name the album lacks is reported. A photo that cannot\n"
                "be written is reported and skipped; a file of its name is left\n"
                "as it was.",
    },
    CommandRow{
        .name = "salvage",
        .operands = {.fewest = 1, .most = 2, .folderAt = 2},
        .handler = runSalvage,
        .showsProgress = true,
        .synopsis = "ALBUM [DIR]",
        .help = "search all of a damaged ALBUM for photo entries that stand at\n"
                "their own offset, whatever its header and chain say, and\n"
                "extract each sound one into DIR as extract does (a missing DIR\n"
                "is made, an empty one refused). Every photo found is reported\n"
                "on standard error: recovered, or why not (cut short, damaged,\n"
                "its name refused). A second photo of a name, or one whose name\n"
                "something kept in DIR has (a folder, a link, a read-only\n"
                "file), goes under that name with ~1 (~2, ...) before its\n"
                "extension.",
    },
    CommandRow{
        .name = "cat",
        .operands = {.fewest = 2, .most = 2, .photosFrom = 2},
        .handler = runCat,
        .writesOutput = true,
        .synopsis = "ALBUM PHOTO",
        .help = "write one photo to standard output, once its length and\n"
                "checksum have been verified; a damaged photo writes nothing.",
    },
    CommandRow{
        .name = "create",
        .operands = {.fewest = 2, .most = unlimited, .photosFrom = 2},
        .handler = runCreate,
        .showsProgress = true,
        .synopsis = "ALBUM PHOTO...",
        .help = "write a new album of the PHOTOs, in the order given. It is\n"
                "built under a hidden name and replaces ALBUM only when it is\n"
                "complete: a failed or interrupted create leaves an existing\n"
                "ALBUM as it was.",
    },
    CommandRow{
        .name = "show",
        .operands = {.fewest = 2, .most = 2, .photosFrom = 2, .widthOption = true},
        .handler = runShow,
        .writesOutput = true,
        .synopsis = "ALBUM PHOTO [--width N]",
        .help = "draw the stored PHOTO (letter case ignored; the last of that\n"
                "name, as for cat) on standard output once its length and\n"
                "checksum are found sound: coloured block symbols (ASCII ones\n"
                "outside a UTF-8 locale) for the terminal that TERM names, as\n"
                "wide as that terminal or N columns (1 to 1000). Anywhere but on\n"
                "a terminal --width must be given.",
    },
    CommandRow{
        .name = "browse",
        .operands = albumOnly,
        .handler = runBrowse,
        .synopsis = "ALBUM",
        .help = "look through ALBUM on the full screen: every photo in album\n"
                "order with its size and stored date and time, F3 to see the one\n"
                "under the cursor, Space to mark, and Extract (Alt+E) to write\n"
                "the marked photos (or the one under the cursor) into the current\n"
                "directory as extract does; Esc leaves. A photo that cannot be\n"
                "written stops the rest of that extraction; the view stays open.",
    },
    CommandRow{.name = "--help", .operands = nothingMore, .handler = runHelp, .writesOutput = true, .synopsis = "", .help = ""},
    CommandRow{.name = "--version", .operands = nothingMore, .handler = runVersion, .writesOutput = true, .synopsis = "", .help = ""},
};

}  // namespace

// The span views the table itself, which lasts as long as the program, so pointers to its rows may
// be kept.
std::span<const CommandRow> commandTable() { return rows; }

// The match is exact and minds letter case: List finds nothing, and neither does -h, which
// parseCommandLine changes to --help before it asks. ParsedCommandLine keeps the returned pointer
// without owning the row.
const CommandRow* commandNamed(std::string_view name)
{
    // The search stops at the first match, so each name must stand in the table once; a second row
    // of the same name would never be reached.
    const auto found = std::ranges::find(rows, name, &CommandRow::name);
    return found == rows.end() ? nullptr : &*found;
}

}  // namespace kestrova::cli
