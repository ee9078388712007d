#pragma once
// F3 on a photo inside an album: verified by its length and checksum first,
// then shown over the view as the builder shows a photo file.
#include "album/album_format.h"
#include "platform/file_services.h"

namespace kestrova::browser {

// False when the photo is damaged: the error box "Unable to show photo
// '%s'!" has said so. True once it was shown, or once the box said it is
// not a picture that can be shown.
bool previewStoredPhoto(platform::FileHandle album, const album::AlbumEntry& entry);

}  // namespace kestrova::browser
