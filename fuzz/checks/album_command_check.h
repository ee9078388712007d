#pragma once
// kestrova-album list and test on arbitrary bytes, run in-process on an
// in-memory file system.
#include <cstdint>
#include <span>

#include "checks/check_result.h"

namespace kestrova::fuzz {

// Afterwards: neither command wrote a raw control character (a byte below
// 0x20 other than line end and tab, 0x7F) or a byte of 0x80 or more on
// standard output or standard error, and nothing beside the album changed
// (it is byte for byte as it was).
Problem checkAlbumCommands(std::span<const std::uint8_t> albumBytes);

}  // namespace kestrova::fuzz
