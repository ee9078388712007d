/*
 * Builds the usage lines, the help and the version text, and prints the last two for their
 * commands. The command table supplies the names, synopses, details and the lists of commands in
 * the help's sentences, so a changed row changes them all. Only the exit statuses and the
 * sentences around those lists are written here by hand. Printing goes through one routine that
 * turns output that did not arrive into a failure.
 */
#include "cli/usage_text.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "cli/messages.h"

namespace kestrova::cli {
namespace {

constexpr std::string_view programName = "kestrova-album";

// The hand-wrapped lines of the help stay within this width; so do the made ones.
constexpr std::size_t helpWidth = 76;

// Added to the help as it stands, not through wrapped(), so its line breaks and indents must be
// kept by hand.
constexpr std::string_view exitStatuses =
    "Exit status:\n"
    "  0  success (also for an album that holds no photos); for salvage, every\n"
    "     photo found was recovered\n"
    "  1  a photo is damaged, or could not be extracted, recovered, written or\n"
    "     added (create then writes no album), or a chosen PHOTO is not in the\n"
    "     album, or the album's directory cannot be read (it is cut short or\n"
    "     counts more than 511 photos) or holds a damaged entry, or the listing\n"
    "     or this help could not be written, or the photo to show is not a GIF\n"
    "     that can be drawn, or an extraction failed while browse ran\n"
    "  2  usage error (show with no --width anywhere but on a terminal, and\n"
    "     browse anywhere but on a terminal that shows colours, too; an empty\n"
    "     DIR; a DIR that does not exist and is the name of a photo in the\n"
    "     album)\n"
    "  3  the album cannot be opened or created, or DIR is not a directory and\n"
    "     cannot be made; for browse also an album whose directory cannot be\n"
    "     read\n"
    "  4  the file is not an album (for salvage: nothing in it looks like one)\n";

constexpr std::string_view progressOptions = "[--[no-]progress|-q]";

// Words joined by spaces into lines of at most helpWidth, each ended.
std::string wrapped(std::string_view text)
{
    std::string lines;
    std::size_t lineLength = 0;
    while (!text.empty()) {
        // The last word has no space after it: find then gives npos, which min turns into the rest
        // of the text.
        const std::size_t end = std::min(text.find(' '), text.size());
        const std::string_view word = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        // The 1 is the joining space: after 70 characters a word of 5 still fits (76), one of 6
        // starts a new line. A word longer than the width gets a line to itself, uncut.
        if (lineLength > 0 && lineLength + 1 + word.size() > helpWidth) {
            lines += '\n';
            lineLength = 0;
        }
        if (lineLength > 0) {
            lines += ' ';
            ++lineLength;
        }
        lines += word;
        lineLength += word.size();
    }
    return lines + "\n";
}

// Each command's help, its lines indented past the widest name.
std::string commandDetails()
{
    // Rows without help are left out both here and below, so no printed name is longer than widest
    // and the padding's unsigned subtraction cannot wrap.
    std::size_t widest = 0;
    for (const CommandRow& row : commandTable())
        if (!row.help.empty())
            widest = std::max(widest, row.name.size());
    const std::string indent(2 + widest + 2, ' ');
    std::string details;
    for (const CommandRow& row : commandTable()) {
        if (row.help.empty())
            continue;
        std::string_view lines = row.help;
        // With a widest name of 7, a name of 3 gets 2 + 3 + 6 = 11 columns, the same as the indent
        // of 2 + 7 + 2.
        std::string lead = "  " + std::string(row.name) + std::string(widest + 2 - row.name.size(), ' ');
        while (!lines.empty()) {
            const std::size_t end = std::min(lines.find('\n'), lines.size());
            details += lead + std::string(lines.substr(0, end)) + "\n";
            lines.remove_prefix(std::min(end + 1, lines.size()));
            // Only the first line of a row's help carries the name.
            lead = indent;
        }
    }
    return details;
}

// "a, b and c": the names of the rows that have flag.
std::string namesOfRowsWith(bool CommandRow::*flag)
{
    std::vector<std::string_view> names;
    for (const CommandRow& row : commandTable())
        if (row.*flag)
            names.push_back(row.name);
    std::string joined;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Of three names the second follows ", " and the third " and "; a single name stands
        // alone, and no names give an empty string.
        if (i > 0)
            joined += i + 1 == names.size() ? " and " : ", ";
        joined += names[i];
    }
    return joined;
}

// Writes text to standard output; what names it in the message if it does not get there.
ExitStatus showText(const std::string& text, const char* what)
{
    std::fputs(text.c_str(), stdout);
    if (standardOutputReached())
        return ExitStatus::success;
    reportProblem(std::string("cannot write the ") + what);
    return ExitStatus::photoFailed;
}

}  // namespace

std::string synopsisOf(const CommandRow& row)
{
    // The progress options come first because they are only taken before ALBUM; the space is added
    // only where both parts exist.
    std::string synopsis = row.showsProgress ? std::string(progressOptions) : "";
    if (!synopsis.empty() && !row.synopsis.empty())
        synopsis += ' ';
    return synopsis.append(row.synopsis);
}

std::string usageLines()
{
    std::string lines;
    // Later lines start with as many spaces as "usage: " has characters, so that the program names
    // stand in one column.
    std::string_view lead = "usage: ";
    for (const CommandRow& row : commandTable()) {
        lines.append(lead).append(programName).append(" ").append(row.name);
        if (const std::string synopsis = synopsisOf(row); !synopsis.empty())
            lines.append(" ").append(synopsis);
        lines += '\n';
        lead = "       ";
    }
    return lines;
}

std::string standardOutputWriters() { return namesOfRowsWith(&CommandRow::writesOutput); }

std::string progressShowers() { return namesOfRowsWith(&CommandRow::showsProgress); }

std::string helpText()
{
    return usageLines() + "\n" + commandDetails() + "\n" +
           wrapped("Messages go to standard error; only " + standardOutputWriters() + " write to standard output.") +
           "\n" +
           wrapped("Where standard error is a terminal, " + progressShowers() +
                   " show how far they have come once the work has lasted a second: photos done of all, bytes, a "
                   "percentage and the rate, on one line that is rewritten and cleared at the end "
                   "(KESTROVA_PROGRESS_DELAY=N waits N seconds instead). Before ALBUM, --progress shows it "
                   "anywhere, --no-progress or -q never, and -- ends the options.") +
           "\n" + std::string(exitStatuses);
}

// KESTROVA_VERSION must be a string literal, since it is joined to its neighbours at compile time.
std::string versionText() { return std::string(programName) + " (Kestrova) " KESTROVA_VERSION "\n"; }

ExitStatus runHelp(const Invocation&) { return showText(helpText(), "help"); }

ExitStatus runVersion(const Invocation&) { return showText(versionText(), "version"); }

}  // namespace kestrova::cli
