#pragma once
// The words for what the album store reports.
#include <string>

#include "album/store_fault.h"
#include "platform/file_services.h"

namespace kestrova::cli {

// Why a photo could not go into an album.
std::string photoRefusal(album::StoreFault fault);

// Why an album cannot be made under a name; kind is what holds the name
// when that is something other than a regular file.
std::string albumRefusal(album::StoreFault fault, platform::FileKind kind);

// Why a photo was not extracted into targetDirectory.
std::string extractionFailure(album::StoreFault fault, const std::string& targetDirectory);

// "a folder", "a named pipe (FIFO)", ...
std::string kindName(platform::FileKind kind);

}  // namespace kestrova::cli
