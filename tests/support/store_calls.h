#pragma once
// The album store's calls in the shapes most tests check: an extraction into
// a folder named by path, and a directory read with the count that tells
// why there is none (0 for no photos, cutShortCount, refusedCount).
#include <cstdint>
#include <optional>
#include <string>

#include "album/album_reader.h"

namespace kestrova::testing {

inline constexpr std::uint16_t cutShortCount = 65534;
inline constexpr std::uint16_t refusedCount = 65535;

// 1 when the photo came out, -1 otherwise.
inline int extractInto(platform::FileHandle album, const album::AlbumEntry& entry, const std::string& directory)
{
    const platform::FileHolder folder(platform::fileServices().openFolder(directory));
    return album::extractPhoto(album, entry, folder.get()) == album::StoreFault::none ? 1 : -1;
}

inline std::optional<album::AlbumDirectory> readDirectory(platform::FileHandle album, std::uint16_t& count)
{
    album::DirectoryRead read = album::readAlbumDirectory(album);
    if (read.directory && read.directory->count() > 0) {
        count = read.directory->count();
        return std::move(read.directory);
    }
    count = read.directory ? 0 : read.fault == album::StoreFault::cutShort ? cutShortCount : refusedCount;
    return std::nullopt;
}

}  // namespace kestrova::testing
