#pragma once
// What the album tests expect of files the store wrote, against albums
// crafted byte by byte.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos_stamp.h"
#include "support/album_bytes.h"
#include "support/scratch_dir.h"

namespace kestrova::testing {

// A crafted album with the creation time of the album the store wrote, the
// one field a test cannot predict.
inline Bytes craftedLike(const Bytes& written, const std::vector<CraftedPhoto>& photos)
{
    Bytes expected = craftAlbum(photos);
    if (written.size() >= 18)
        std::copy_n(written.begin() + 14, 4, expected.begin() + 14);
    return expected;
}

// A photo file on disk as the store will describe it: its name, bytes and stamp.
inline CraftedPhoto photoOnDisk(const std::string& path, const std::string& storedName)
{
    const platform::DosStamp stamp = platform::stampFromTime(modificationTime(path));
    return CraftedPhoto{storedName, readFile(path), stamp.date, stamp.time};
}

// The names in a folder, sorted, hidden ones included.
inline std::vector<std::string> namesIn(const std::string& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace kestrova::testing
