#pragma once
#include <string>

#include "album/photo_copy.h"
#include "album/store_fault.h"
#include "platform/file_services.h"

namespace kestrova::album {

// The most photos a reader can hold in its directory; the writer adds no more.
inline constexpr unsigned maxReadableEntries = 511;

// A new album with no photos, open for reading and writing; an existing file of that name is cut and reused. -1 on
// failure, with nothing left open and no half-written file.
platform::FileHandle createAlbum(const std::string& path);

// Writes a new album's header at the start of an empty file. false when it
// did not go out whole, with the system's reason in errno.
bool writeNewAlbumHeader(platform::FileHandle album);

// Copies one photo onto the end of the album, verifies that every byte went
// out and raises the photo count last. none, or why not with the album
// exactly as it was before the call. Only a regular file (or a link to one)
// is taken as a photo, and opening it never waits. The album stays open.
// progress is told the photo's bytes copied so far, a chunk at a time.
// Where a flush of the album follows, the photo's bytes start for the disk
// as they are copied.
StoreFault appendPhoto(platform::FileHandle album, const std::string& photoPath, const CopyProgress& progress = {},
                       LaterFlush later = LaterFlush::none);

}  // namespace kestrova::album
