/*
 * Sums bytes and cuts an entry's photo out of an album, clamped to the bytes present.
 */
#include "checks/stored_photo.h"

#include <algorithm>

namespace kestrova::fuzz {

std::uint32_t plainSum(std::span<const std::uint8_t> bytes)
{
    std::uint32_t sum = 0;
    for (std::uint8_t byte : bytes)
        sum += byte;
    return sum;
}

std::span<const std::uint8_t> storedPhoto(std::span<const std::uint8_t> album, const album::AlbumEntry& entry)
{
    const auto start = static_cast<std::size_t>(entry.entryOffset) + album::recordSize;
    if (start > album.size())
        return {};
    // A negative dataSize turns huge in the cast, so it too yields everything up to the album's
    // end.
    return album.subspan(start, std::min(album.size() - start, static_cast<std::size_t>(entry.dataSize)));
}

}  // namespace kestrova::fuzz
