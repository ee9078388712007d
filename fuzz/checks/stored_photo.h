#pragma once
// What an album's bytes hold, worked out by the checks themselves rather
// than by the store under test.
#include <cstdint>
#include <span>

#include "album/album_format.h"

namespace kestrova::fuzz {

// The sum of the bytes, independent of the store's own summing.
std::uint32_t plainSum(std::span<const std::uint8_t> bytes);

// Where an entry's photo bytes stand in the album, as far as the album has them.
std::span<const std::uint8_t> storedPhoto(std::span<const std::uint8_t> album, const album::AlbumEntry& entry);

}  // namespace kestrova::fuzz
