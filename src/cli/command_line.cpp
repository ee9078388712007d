#include "cli/command_line.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/visible_text.h"

namespace kestrova::cli {
namespace {

// The short form of --help, kept out of the table's usage lines.
constexpr std::string_view shortHelp = "-h";

constexpr int widestPicture = 1000;

// The words that choose whether a long command shows its progress.
struct ProgressWord {
    std::string_view word;
    ProgressChoice choice;
};

constexpr std::array<ProgressWord, 3> progressWords{{
    {"--progress", ProgressChoice::always},
    {"--no-progress", ProgressChoice::never},
    {"-q", ProgressChoice::never},
}};

// "--" ends the options, so that an album may be named like one.
constexpr std::string_view endOfOptions = "--";

// The command's name and its operands, with the progress options that
// stand between them taken out into choice (the last one given counts).
std::vector<std::string> withoutProgressOptions(const std::vector<std::string>& arguments, ProgressChoice& choice)
{
    auto at = arguments.begin() + 1;
    for (; at != arguments.end(); ++at) {
        if (*at == endOfOptions) {
            ++at;
            break;
        }
        const auto word = std::ranges::find(progressWords, *at, &ProgressWord::word);
        if (word == progressWords.end())
            break;
        choice = word->choice;
    }
    std::vector<std::string> rest{arguments.front()};
    rest.insert(rest.end(), at, arguments.end());
    return rest;
}

ParsedCommandLine refused(std::string problem) { return ParsedCommandLine{nullptr, {}, std::move(problem)}; }

// "--width N" after the photo; 0 when it is not that.
int pictureWidth(const std::vector<std::string>& options)
{
    // The empty text must be ruled out here, since the digit search finds nothing wrong with it
    // and stoi would throw. Four digits at most keep stoi far from overflow: "0080" gives 80,
    // while "1001" passes here and is turned down by the limit below.
    if (options.size() != 2 || options[0] != "--width" || options[1].empty() || options[1].size() > 4 ||
        options[1].find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const int width = std::stoi(options[1]);
    return width <= widestPicture ? width : 0;
}

// The operands after the command's name (and its options).
ParsedCommandLine parseOperands(const CommandRow& row, const std::vector<std::string>& arguments, Invocation invocation)
{
    const std::string& first = arguments.front();
    const OperandShape& shape = row.operands;
    const std::size_t given = arguments.size() - 1;
    // "--width N" is two more words after the operands.
    const std::size_t options = shape.widthOption && given > shape.most ? given - shape.most : 0;
    const std::size_t operands = given - options;
    if (shape.most == 0 && given > 0)
        return refused(first + " takes no further arguments");
    if (operands < shape.fewest || operands > shape.most || options > 2)
        return refused("wrong number of arguments for " + first);

    if (operands > 0)
        invocation.album = arguments[1];
    if (shape.folderAt != noOperand)
        invocation.targetDirectory = operands >= shape.folderAt ? arguments[shape.folderAt] : ".";
    // An empty DIR is most often a variable left unset, not the current folder.
    if (shape.folderAt != noOperand && invocation.targetDirectory.empty())
        return refused(first + " takes no empty DIR: give . for the current directory");
    const auto operandsEnd = arguments.begin() + static_cast<std::ptrdiff_t>(1 + operands);
    if (shape.photosFrom != noOperand && operands >= shape.photosFrom)
        invocation.photos.assign(arguments.begin() + static_cast<std::ptrdiff_t>(shape.photosFrom), operandsEnd);
    if (options > 0) {
        invocation.width = pictureWidth({operandsEnd, arguments.end()});
        if (invocation.width == 0)
            return refused(first + " takes --width N after the photo, N from 1 to " + std::to_string(widestPicture));
    }
    return ParsedCommandLine{&row, std::move(invocation), ""};
}

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return refused("no command given");
    const std::string& first = arguments.front();
    const CommandRow* row = commandNamed(first == shortHelp ? "--help" : first);
    if (!row)
        return refused("unknown command '" + platform::visibleText(first) + "'");
    Invocation invocation;
    if (!row->showsProgress)
        return parseOperands(*row, arguments, std::move(invocation));
    const std::vector<std::string> operands = withoutProgressOptions(arguments, invocation.progress);
    return parseOperands(*row, operands, std::move(invocation));
}

}  // namespace kestrova::cli
