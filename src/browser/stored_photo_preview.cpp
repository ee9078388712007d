/*
 * Shows one photo straight from the open album, once its stored bytes have passed verification.
 */
#include "browser/stored_photo_preview.h"

#include <string>

#include "album/album_reader.h"
#include "ui/message_boxes.h"
#include "ui/photo_preview.h"

namespace kestrova::browser {

bool previewStoredPhoto(platform::FileHandle album, const album::AlbumEntry& entry)
{
    const std::string name = entry.name();
    // The seek comes last because previewPhoto is given no offset: the handle must already stand
    // at the photo's first byte.
    if (album::verifyPhoto(album, entry) != album::StoreFault::none || !album::seekToPhoto(album, entry)) {
        ui::showErrorBox("Unable to show photo '%s'!", name.c_str());
        return false;
    }
    ui::previewPhoto(album, entry.dataSize, name);
    return true;
}

}  // namespace kestrova::browser
