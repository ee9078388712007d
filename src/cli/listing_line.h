#pragma once
#include <cstddef>
#include <string>

#include "album/album_format.h"
#include "album/album_reader.h"

namespace kestrova::cli {

// One line of the listing, without its line end: the escaped name, the size
// in bytes, the date and time, and the checksum in 8 hex digits, separated
// by tabs (a name may hold spaces, never a raw tab).
std::string listingLine(const album::AlbumEntry& entry);

// What stands in the listing's place for a damaged entry (number counted
// from 1, as a name may be missing): every flaw, and never its stamp.
std::string damagedEntryText(std::size_t number, const album::AlbumEntry& entry, const album::EntryFlaws& flaws);

}  // namespace kestrova::cli
