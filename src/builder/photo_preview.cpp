/*
 * Shows one photo in a picture window with its dimensions and file size as the caption. The
 * libraries are checked first, so that their absence gets its own message; a file that cannot be
 * opened, is not regular or does not decode gets the shorter one.
 */
#include "builder/photo_preview.h"

#include <optional>

#include "kit/picture_window.h"
#include "platform/file_services.h"
#include "platform/picture/picture.h"
#include "ui/message_boxes.h"

namespace kestrova::builder {
namespace {

// The picture alone tells success. The byte count can be set although decoding failed, so it is
// used only together with a picture.
struct ReadPhoto {
    std::optional<platform::Picture> picture;
    std::int64_t bytes = 0;
};

// Only a regular file is read: a folder of the photo's name (or a pipe) is no photo.
ReadPhoto readPhoto(const std::string& name)
{
    platform::FileServices& files = platform::fileServices();
    const platform::FileHolder file(files.openReadOnly(name));
    // The status is asked of the open file, not of its name, so the kind and size belong to the
    // very file that is decoded.
    const std::optional<platform::FileStatus> status = file.isOpen() ? files.statusOf(file.get()) : std::nullopt;
    if (!status || status->kind != platform::FileKind::regular)
        return {};
    return {platform::decodeGif(file.get(), status->size), status->size};
}

std::string caption(const platform::Picture& picture, std::int64_t bytes)
{
    return std::to_string(picture.width) + "x" + std::to_string(picture.height) + " pixels, " +
           std::to_string(bytes) + " bytes";
}

}  // namespace

void previewPhoto(const std::string& name)
{
    if (!platform::pictureLibrariesLoaded()) {
        ui::showErrorBox("Unable to show photo '%s'! Neither chafa nor giflib found.", name.c_str());
        return;
    }
    const ReadPhoto read = readPhoto(name);
    if (!read.picture) {
        ui::showErrorBox("Unable to show photo '%s'!", name.c_str());
        return;
    }
    kit::showPicture(*read.picture, name, caption(*read.picture, read.bytes));
}

}  // namespace kestrova::builder
