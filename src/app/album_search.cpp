/*
 * Finds the album to extract by a pattern search of the current directory, and cuts a path down to
 * its file name for messages.
 */
#include "app/album_search.h"

#include "platform/file_search.h"
#include "platform/file_services.h"
#include "platform/path_parts.h"

namespace kestrova::app {

namespace {

// Plain, read-only, hidden, system and archive files; not directories.
constexpr int albumSearchMask = 39;

}  // namespace

std::optional<std::string> findAlbum()
{
    const std::optional<std::string> directory = platform::fileServices().currentDirectory();
    const std::optional<platform::FoundFile> found =
        directory ? platform::findFirstFile(platform::joinPath(*directory, "*.ALB"), albumSearchMask) : std::nullopt;
    // An unknown current directory ends here too, since found is then empty; below this point
    // *directory holds a value.
    if (!found)
        return std::nullopt;
    return platform::joinPath(*directory, found->name);
}

std::string plainName(const std::string& path)
{
    return platform::splitPath(path).name;
}

}  // namespace kestrova::app
