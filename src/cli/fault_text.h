#pragma once
// The words for what the album store reports.
#include <cstdint>
#include <string>
#include <string_view>

#include "album/album_salvage.h"
#include "album/store_fault.h"
#include "platform/file_services.h"

namespace kestrova::cli {

// The system's reason behind a fault in its standard words, after ": "
// ("No space left on device"); empty where the system gave none.
std::string systemReason(const album::StoreFault& fault);

// Why a photo could not go into an album.
std::string photoRefusal(album::StoreFault fault);

// Why an album cannot be made under a name; kind is what holds the name
// when that is something other than a regular file.
std::string albumRefusal(album::StoreFault fault, platform::FileKind kind);

// Why a photo was not extracted into targetDirectory.
std::string extractionFailure(album::StoreFault fault, const std::string& targetDirectory);

// Why a photo was not written whole to standard output, which took `written` bytes of it.
std::string outputFailure(album::StoreFault fault, std::int64_t written);

// What became of one photo a salvage found: recovered (under which name), or why not.
std::string salvageOutcome(const album::SalvageFind& find, const std::string& targetDirectory);

// Why a salvage's search stopped before the end of the file.
std::string searchFailure(album::StoreFault fault);

// What a damaged photo is, after its name or "it".
inline constexpr std::string_view damagedPhoto = "is damaged: its entry, length or checksum does not match";

// "a folder", "a named pipe (FIFO)", ...
std::string kindName(platform::FileKind kind);

}  // namespace kestrova::cli
