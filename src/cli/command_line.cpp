/*
 * Turns the argument words into an Invocation or a text saying why there is none. A first word
 * that is an option must stand alone; otherwise it is looked up in commandShapes, whose row gives
 * the allowed number of operands and the places of the folder and the photos. The count is checked
 * before any operand is read, and the indexing after that check relies on it.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

#include "platform/visible_text.h"

namespace kestrova::cli {
namespace {

// Zero can stand for "absent" here because no operand has that number.
constexpr std::size_t noFolder = 0;
constexpr std::size_t noPhotos = 0;

// Operands are counted from 1, the album's place.
struct CommandShape {
    std::string_view name;
    Command command;
    std::size_t fewestOperands;
    std::size_t mostOperands;
    std::size_t folderAt;  // where the optional target folder stands ("." without it)
    // The photo operands run from here to the end of the line. show has noPhotos, as its single
    // photo goes into another field.
    std::size_t photosFrom;
};

constexpr std::size_t unlimited = std::numeric_limits<std::size_t>::max();

// For "extract a.alb out X Y" there are four operands: the album is 1, the folder 2, and the
// photos start at 3. A chosen photo therefore always needs the folder named before it.
constexpr std::array<CommandShape, 7> commandShapes{{
    {"list", Command::list, 1, 1, noFolder, noPhotos},
    {"test", Command::test, 1, 1, noFolder, noPhotos},
    {"extract", Command::extract, 1, unlimited, 2, 3},
    {"salvage", Command::salvage, 1, 2, 2, noPhotos},
    {"cat", Command::cat, 2, 2, noFolder, 2},
    {"create", Command::create, 2, unlimited, noFolder, 2},
    {"show", Command::show, 2, 4, noFolder, noPhotos},
}};

// Options that stand alone in place of a command.
struct OptionShape {
    std::string_view name;
    Command command;
};

constexpr std::array<OptionShape, 3> optionShapes{{
    {"-h", Command::help},
    {"--help", Command::help},
    {"--version", Command::version},
}};

ParsedCommandLine refused(std::string problem) { return ParsedCommandLine{std::nullopt, std::move(problem)}; }

constexpr int widestPicture = 1000;

// show's "--width N" after the photo; 0 when it is not that.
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

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return refused("no command given");
    const std::string& first = arguments.front();
    const auto option = std::find_if(optionShapes.begin(), optionShapes.end(),
                                     [&](const OptionShape& candidate) { return candidate.name == first; });
    if (option != optionShapes.end()) {
        if (arguments.size() > 1)
            return refused(first + " takes no further arguments");
        Invocation invocation;
        invocation.command = option->command;
        return ParsedCommandLine{std::move(invocation), ""};
    }

    const auto shape = std::find_if(commandShapes.begin(), commandShapes.end(),
                                    [&](const CommandShape& candidate) { return candidate.name == first; });
    if (shape == commandShapes.end())
        return refused("unknown command '" + platform::visibleText(first) + "'");
    // The command itself is arguments[0], so an operand's number is also its index in arguments.
    const std::size_t operands = arguments.size() - 1;
    if (operands < shape->fewestOperands || operands > shape->mostOperands)
        return refused("wrong number of arguments for " + std::string(shape->name));

    Invocation invocation;
    invocation.command = shape->command;
    // Every row asks for at least one operand, so this element exists.
    invocation.album = arguments[1];
    if (shape->folderAt != noFolder)
        invocation.targetDirectory = operands >= shape->folderAt ? arguments[shape->folderAt] : ".";
    // Without this count check, "extract a.alb" would place the start of the range beyond its end:
    // begin() + 3 in a vector of two.
    if (shape->photosFrom != noPhotos && operands >= shape->photosFrom)
        invocation.photos.assign(arguments.begin() + static_cast<std::ptrdiff_t>(shape->photosFrom), arguments.end());
    if (shape->command == Command::show) {
        invocation.photo = arguments[2];
        // show has at least two operands, so begin() + 3 is at most end(), and a line without
        // options gives an empty list.
        invocation.width = pictureWidth({arguments.begin() + 3, arguments.end()});
        // A width of 0 is an error only when something followed the photo; with two operands it
        // stays 0 and means the terminal's width. A lone "--width" ends up here too.
        if (operands > 2 && invocation.width == 0)
            return refused("show takes --width N after the photo, N from 1 to " + std::to_string(widestPicture));
    }
    return ParsedCommandLine{std::move(invocation), ""};
}

}  // namespace kestrova::cli
