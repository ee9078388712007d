#pragma once
// Paths taken apart and put together as text, without asking the file
// system: nothing is resolved or normalised.
#include <string>
#include <string_view>

namespace kestrova::platform {

inline constexpr char pathSeparator = '/';

// A last step that stands for a folder itself rather than an entry in it:
// empty (the path ends in a separator), "." or "..".
bool namesFolderItself(std::string_view step);

struct PathParts {
    std::string folder;  // "." when the path has no separator, "/" for an entry of the root
    std::string name;    // the entry's name; empty when the whole path is the folder
};

// The folder that a path's last entry is in, and that entry's name. A path
// whose last step names a folder itself is all folder and no name.
PathParts splitPath(std::string_view path);

// directory, then one separator unless directory is empty or already ends
// with one, then name; an empty name leaves directory as it is.
std::string joinPath(std::string_view directory, std::string_view name, char separator = pathSeparator);

}  // namespace kestrova::platform
