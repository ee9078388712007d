#include "app/album_search.h"

#include "album/album_format.h"
#include "kit/directory_listing.h"
#include "platform/file_services.h"

namespace kestrova::app {

namespace {

// Plain, read-only, hidden, system and archive files; not directories.
constexpr int albumSearchMask = 39;

}  // namespace

std::optional<std::string> findAlbum()
{
    const std::optional<std::string> directory = platform::fileServices().currentDirectory();
    const std::optional<kit::FoundFile> found =
        directory ? kit::findFirstFile(album::joinPath(*directory, "*.ALB"), albumSearchMask) : std::nullopt;
    if (!found)
        return std::nullopt;
    return album::joinPath(*directory, found->name);
}

std::string plainName(const std::string& path)
{
    const std::size_t separator = path.find_last_of(album::pathSeparator);
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

}  // namespace kestrova::app
