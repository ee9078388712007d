#pragma once
#include <cstdint>
#include <string>

#include "album/album_format.h"

namespace kestrova::cli {

// A stored DOS date and time as YYYY-MM-DD HH:MM:SS, field by field as
// stored: no time zone is applied, and a field out of range is shown as it is.
std::string formatStamp(std::uint16_t date, std::uint16_t time);

// One line of the listing, without its line end: the escaped name, the size
// in bytes, the date and time, and the checksum in 8 hex digits, separated
// by tabs (a name may hold spaces, never a raw tab).
std::string listingLine(const album::AlbumEntry& entry);

}  // namespace kestrova::cli
