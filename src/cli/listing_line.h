#pragma once
#include <string>

#include "album/album_format.h"

namespace kestrova::cli {

// One line of the listing, without its line end: the escaped name, the size
// in bytes, the date and time, and the checksum in 8 hex digits, separated
// by tabs (a name may hold spaces, never a raw tab).
std::string listingLine(const album::AlbumEntry& entry);

}  // namespace kestrova::cli
