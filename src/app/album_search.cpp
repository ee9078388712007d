#include "app/album_search.h"

#include "platform/file_search.h"

namespace kestrova::app {

namespace {

// Plain, read-only, hidden, system and archive files; not directories.
constexpr int albumSearchMask = 39;

}  // namespace

std::optional<std::string> findAlbum()
{
    // The current folder is searched as itself: one deeper than any
    // absolute path can name is searched all the same.
    const std::optional<platform::FoundFile> found = platform::findFirstFile("*.ALB", albumSearchMask);
    if (!found)
        return std::nullopt;
    return found->name;
}

}  // namespace kestrova::app
