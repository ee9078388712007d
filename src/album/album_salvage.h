#pragma once
// Photos back from a file that may be a damaged album. The chain from the
// header is not followed: the whole file is searched for entries that stand
// at their own offset (entryOffset), so a wrong count, a zeroed header, one
// damaged entry or a cut-short end costs only the photos that are damaged
// themselves. Each photo found is tested by its length and checksum before
// anything is written, so the time grows with the file's length whatever
// its records claim; each sound one is extracted as extractPhoto does.
#include <cstddef>
#include <functional>
#include <string>

#include "album/album_format.h"
#include "album/photo_copy.h"
#include "album/store_fault.h"
#include "platform/file_services.h"

namespace kestrova::album {

// A photo found: a record at its own entryOffset whose name field holds 1 to
// 13 bytes and their terminating zero, and whose size is not negative.
struct SalvageFind {
    AlbumEntry entry;
    // Where it went: its stored name, or that name with ~N when a photo of
    // that name was recovered before in this salvage, or something that is
    // kept (a folder, a link, a read-only file) has it in the folder.
    std::string savedAs;
    // none: recovered. storedNameRefused (not a plain file name), cutShort
    // (the file ends inside the photo), checksumMismatch, or why the
    // extraction failed.
    StoreFault fault = StoreFault::none;
};

struct SalvageResult {
    bool hasMagic = false;
    std::size_t found = 0;
    std::size_t recovered = 0;
    // readFailed or noMemory when the search itself stopped early.
    StoreFault fault = StoreFault::none;
};

using SalvageReport = std::function<void(const SalvageFind&)>;

// Searches file (from openRegularFile) from its start and extracts what it
// finds into folder, reporting each photo found, in file order, once dealt
// with. The bytes of a sound photo are not searched again: a record among
// them is its content. searched is told how far into the file the search
// has read, never less than before: as it checks a photo, as it recovers
// one, after each block, and the file's length at the end.
SalvageResult salvagePhotos(platform::FileHandle file, platform::FolderHandle folder, const SalvageReport& report,
                            const CopyProgress& searched = {});

}  // namespace kestrova::album
