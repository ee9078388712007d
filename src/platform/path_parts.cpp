/*
 * Splits and joins paths by their characters alone; splitPath relies on namesFolderItself to tell
 * an entry's name from a last step that names no entry.
 */
#include "platform/path_parts.h"

namespace kestrova::platform {

bool namesFolderItself(std::string_view step) { return step.empty() || step == "." || step == ".."; }

PathParts splitPath(std::string_view path)
{
    const std::size_t separator = path.find_last_of(pathSeparator);
    const std::string_view name = separator == std::string_view::npos ? path : path.substr(separator + 1);
    if (namesFolderItself(name))
        return {std::string(path), ""};
    if (separator == std::string_view::npos)
        return {".", std::string(name)};
    // A separator at position 0 is the root itself and is kept: "/etc" gives "/" and "etc", while
    // "/usr/lib" gives "/usr" and "lib".
    return {std::string(path.substr(0, separator == 0 ? 1 : separator)), std::string(name)};
}

std::string joinPath(std::string_view directory, std::string_view name, char separator)
{
    std::string output(directory);
    if (directory.empty())
        return std::string(name);
    if (directory.back() == separator) {
        output += name;
        return output;
    }
    if (name.empty())
        return output;
    output += separator;
    output += name;
    return output;
}

}  // namespace kestrova::platform
