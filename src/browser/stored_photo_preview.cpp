#include "browser/stored_photo_preview.h"

#include <optional>
#include <string>

#include "album/album_reader.h"
#include "kit/picture_window.h"
#include "platform/picture/picture.h"
#include "ui/message_boxes.h"

namespace kestrova::browser {
namespace {

std::string caption(const platform::Picture& picture, std::int64_t bytes)
{
    return std::to_string(picture.width) + "x" + std::to_string(picture.height) + " pixels, " +
           std::to_string(bytes) + " bytes";
}

}  // namespace

bool previewStoredPhoto(platform::FileHandle album, const album::AlbumEntry& entry)
{
    const std::string name = entry.name();
    if (album::verifyPhoto(album, entry) != album::StoreFault::none) {
        ui::showErrorBox("Unable to show photo '%s'!", name.c_str());
        return false;
    }
    if (!platform::pictureLibrariesLoaded()) {
        ui::showErrorBox("Unable to show photo '%s'! Neither chafa nor giflib found.", name.c_str());
        return true;
    }
    const std::optional<platform::Picture> picture =
        album::seekToPhoto(album, entry) ? platform::decodeGif(album, entry.dataSize) : std::nullopt;
    if (!picture) {
        ui::showErrorBox("Unable to show photo '%s'!", name.c_str());
        return true;
    }
    kit::showPicture(*picture, name, caption(*picture, entry.dataSize));
    return true;
}

}  // namespace kestrova::browser
