#include "app/album_search.h"

#include "app/exit_path.h"
#include "platform/file_search.h"
#include "platform/file_services.h"
#include "platform/path_parts.h"

namespace kestrova::app {

std::string albumPath;

namespace {

// Plain, read-only, hidden, system and archive files; not directories.
constexpr int albumSearchMask = 39;

}  // namespace

void findAlbum()
{
    const std::optional<std::string> directory = platform::fileServices().currentDirectory();
    const std::optional<platform::FoundFile> found =
        directory ? platform::findFirstFile(platform::joinPath(*directory, "*.ALB"), albumSearchMask) : std::nullopt;
    if (!found)
        exitWithMessage(255, "No photo album file found!");
    albumPath = platform::joinPath(*directory, found->name);
}

std::string plainName(const std::string& path)
{
    return platform::splitPath(path).name;
}

}  // namespace kestrova::app
