#pragma once
// The album store on arbitrary bytes: the bytes become an album in a fresh
// folder, which is opened, its directory read and every entry extracted into
// an output folder beside it.
#include <cstdint>
#include <span>

#include "checks/check_result.h"

namespace kestrova::fuzz {

// Afterwards: nothing outside the output folder was created or changed (the
// album and a sentinel file beside it are byte for byte as they were), the
// output folder holds exactly the photos extracted with result 1, each under
// its stored name with exactly its entry's size, checksum and bytes, and no
// temporary file is left anywhere. On an in-memory file system.
Problem checkAlbumExtraction(std::span<const std::uint8_t> albumBytes);

// The same on the real disk, through the POSIX file services.
Problem checkAlbumExtractionOnDisk(std::span<const std::uint8_t> albumBytes);

}  // namespace kestrova::fuzz
