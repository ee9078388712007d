#include "cli/command_line.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

#include "platform/visible_text.h"

namespace kestrova::cli {
namespace {

struct CommandShape {
    std::string_view name;
    Command command;
    std::size_t fewestOperands;
    std::size_t mostOperands;
};

constexpr std::size_t unlimited = std::numeric_limits<std::size_t>::max();

constexpr std::array<CommandShape, 5> commandShapes{{
    {"list", Command::list, 1, 1},
    {"test", Command::test, 1, 1},
    {"extract", Command::extract, 1, 2},
    {"create", Command::create, 2, unlimited},
    {"show", Command::show, 2, 4},
}};

ParsedCommandLine refused(std::string problem) { return ParsedCommandLine{std::nullopt, std::move(problem)}; }

constexpr int widestPicture = 1000;

// show's "--width N" after the photo; 0 when it is not that.
int pictureWidth(const std::vector<std::string>& options)
{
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
    if (first == "-h" || first == "--help") {
        if (arguments.size() > 1)
            return refused(first + " takes no further arguments");
        return ParsedCommandLine{Invocation{}, ""};
    }

    const auto shape = std::find_if(commandShapes.begin(), commandShapes.end(),
                                    [&](const CommandShape& candidate) { return candidate.name == first; });
    if (shape == commandShapes.end())
        return refused("unknown command '" + platform::visibleText(first) + "'");
    const std::size_t operands = arguments.size() - 1;
    if (operands < shape->fewestOperands || operands > shape->mostOperands)
        return refused("wrong number of arguments for " + std::string(shape->name));

    Invocation invocation;
    invocation.command = shape->command;
    invocation.album = arguments[1];
    if (shape->command == Command::extract)
        invocation.targetDirectory = operands == 2 ? arguments[2] : ".";
    if (shape->command == Command::create)
        invocation.photos.assign(arguments.begin() + 2, arguments.end());
    if (shape->command == Command::show) {
        invocation.photo = arguments[2];
        invocation.width = pictureWidth({arguments.begin() + 3, arguments.end()});
        if (operands > 2 && invocation.width == 0)
            return refused("show takes --width N after the photo, N from 1 to " + std::to_string(widestPicture));
    }
    return ParsedCommandLine{std::move(invocation), ""};
}

}  // namespace kestrova::cli
