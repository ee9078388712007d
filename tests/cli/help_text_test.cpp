// The command table against what is written of it elsewhere: the manual
// page names every row, in its synopsis and with a paragraph of its own, and
// the help made from the table fits the terminal.
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_table.h"
#include "cli/usage_text.h"

namespace kestrova::cli {
namespace {

std::vector<std::string> manualLines()
{
    std::ifstream page(KESTROVA_MANUAL_PAGE);
    std::vector<std::string> lines;
    for (std::string line; std::getline(page, line);)
        lines.push_back(line);
    return lines;
}

// The lines of one section, after its .SH line and up to the next.
std::vector<std::string> section(const std::vector<std::string>& lines, const std::string& name)
{
    std::vector<std::string> found;
    bool inside = false;
    for (const std::string& line : lines) {
        if (line.starts_with(".SH "))
            inside = line == ".SH " + name;
        else if (inside)
            found.push_back(line);
    }
    return found;
}

// A macro's arguments; a quoted one may hold spaces.
std::vector<std::string> macroArguments(const std::string& line)
{
    std::vector<std::string> arguments;
    std::size_t at = line.find(' ');
    while (at != std::string::npos && at < line.size()) {
        at = line.find_first_not_of(' ', at);
        if (at == std::string::npos)
            break;
        const bool quoted = line[at] == '"';
        const std::size_t end = quoted ? line.find('"', at + 1) : line.find(' ', at);
        const std::size_t stop = end == std::string::npos ? line.size() : end;
        arguments.push_back(line.substr(at + (quoted ? 1 : 0), stop - at - (quoted ? 1 : 0)));
        at = quoted && end != std::string::npos ? end + 1 : stop;
    }
    return arguments;
}

std::string unescaped(const std::string& text)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            plain += text[i];
            continue;
        }
        const char escape = text[++i];
        if (escape == '-')
            plain += '-';
        else if (escape == 'e')
            plain += '\\';
        else if (escape != '&')
            plain += std::string{'\\', escape};
    }
    return plain;
}

// One input line as it reads once set: fonts dropped; .B and .I join their
// arguments with spaces, .BR, .RI and the like without. Other requests
// (.br, .TP, ...) give nothing.
std::string rendered(const std::string& line)
{
    if (!line.starts_with("."))
        return unescaped(line);
    const std::string request = line.substr(1, line.find(' ') - 1);
    const std::vector<std::string> arguments = macroArguments(line);
    const bool spaced = request == "B" || request == "I";
    const bool alternating = request.size() == 2 && request.find_first_not_of("BIR") == std::string::npos;
    if (!spaced && !alternating)
        return "";
    std::string text;
    for (const std::string& argument : arguments)
        text += (spaced && !text.empty() ? " " : "") + argument;
    return unescaped(text);
}

// Input lines set as one text, a space where a line ends.
std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        const std::string part = rendered(line);
        if (!part.empty())
            text += (text.empty() ? "" : " ") + part;
    }
    return text;
}

TEST(ManualPage, SynopsisHasEveryRowOfTheTableInItsOrder)
{
    std::vector<std::string> synopsis;
    std::vector<std::string> pending;
    for (const std::string& line : section(manualLines(), "SYNOPSIS")) {
        if (line == ".br") {
            synopsis.push_back(joined(pending));
            pending.clear();
        } else {
            pending.push_back(line);
        }
    }
    synopsis.push_back(joined(pending));

    std::vector<std::string> fromTable;
    for (const CommandRow& row : commandTable()) {
        std::string line = "kestrova-album ";
        line.append(row.name);
        if (const std::string synopsis = synopsisOf(row); !synopsis.empty())
            line.append(" ").append(synopsis);
        fromTable.push_back(line);
    }
    EXPECT_EQ(synopsis, fromTable);
}

TEST(ManualPage, DescribesEveryRowAndNamesWhatWritesToStandardOutput)
{
    const std::vector<std::string> description = section(manualLines(), "DESCRIPTION");
    std::vector<std::string> tags;
    for (std::size_t i = 0; i + 1 < description.size(); ++i)
        if (description[i] == ".TP")
            tags.push_back(rendered(description[i + 1]));
    std::vector<std::string> names;
    for (const CommandRow& row : commandTable())
        names.emplace_back(row.name);
    EXPECT_EQ(tags, names);

    const std::string sentence = "only " + standardOutputWriters() + " write to standard output";
    EXPECT_NE(joined(description).find(sentence), std::string::npos) << sentence;
}

TEST(HelpText, ShowsEveryRowWithinEightyColumns)
{
    const std::string help = helpText();
    for (const CommandRow& row : commandTable()) {
        const std::string usage = "kestrova-album " + std::string(row.name);
        EXPECT_NE(help.find(usage), std::string::npos) << row.name;
        if (!row.help.empty()) {
            const std::string firstLine(row.help.substr(0, row.help.find('\n')));
            EXPECT_NE(help.find("\n  " + std::string(row.name) + " "), std::string::npos) << row.name;
            EXPECT_NE(help.find(firstLine), std::string::npos) << row.name;
        }
    }
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LT(line.size(), 80u) << line;
}

}  // namespace
}  // namespace kestrova::cli
