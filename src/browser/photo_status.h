#pragma once
// The texts of the album browser's status line, which stands under the photos.
#include <cstddef>
#include <string>

#include "album/album_format.h"

namespace kestrova::browser {

// How wide the status line is: the photos' columns from the first mark box
// to the last name's end.
inline constexpr std::size_t statusWidth = 74;

// The photo under the cursor: its name, size and stored date and time, and
// whether it was found damaged; then, at the right end, how many photos are
// marked when any are. Padded to statusWidth.
std::string photoStatus(const album::AlbumEntry& entry, bool damaged, std::size_t marked);

// What an extraction wrote: "3 photos written", or "2 of 5 photos written"
// when one failed. Padded to statusWidth.
std::string extractionStatus(std::size_t written, std::size_t chosen);

// The album holds no photos. Padded to statusWidth.
std::string emptyAlbumStatus();

}  // namespace kestrova::browser
