#pragma once
// The album reader on arbitrary bytes, on an in-memory file system: the
// bytes become an album, which is opened, its directory read and every
// photo verified, writing nothing.
#include <cstdint>
#include <span>

#include "checks/check_result.h"

namespace kestrova::fuzz {

// Afterwards: each photo was found sound exactly when its entry stands byte
// for byte at its own offset and the album holds all its bytes with the
// entry's checksum (worked out here, not by the store), and nothing beside
// the album changed.
Problem checkAlbumReader(std::span<const std::uint8_t> albumBytes);

}  // namespace kestrova::fuzz
