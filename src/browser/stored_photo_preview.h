#pragma once
// F3 on a photo inside an album: verified by its length and checksum first,
// then shown over the view as the builder shows a photo file.
#include "album/album_format.h"
#include "platform/file_services.h"

namespace kestrova::browser {

// False when the photo is damaged (or its bytes cannot be reached): the
// error box "Unable to show photo '%s'!" has said so. True once it was
// shown, or once the preview's box said it cannot be shown.
bool previewStoredPhoto(platform::FileHandle album, const album::AlbumEntry& entry);

}  // namespace kestrova::browser
