/*
 * Decodes a GIF and shows it fitted to the terminal, or names it in an error box. previewPhotoFile
 * opens and checks a file, then passes its handle and size to previewPhoto, which decodes and
 * draws. Both first ask whether pictures can be handled at all, so that a missing library is
 * reported with its reason and not as a bad photo.
 */
#include "ui/photo_preview.h"

#include <optional>
#include <string>
#include <vector>

#include "kit/picture_window.h"
#include "platform/picture/picture.h"
#include "ui/message_boxes.h"

namespace kestrova::ui {
namespace {

std::string caption(const platform::Picture& picture, std::int64_t bytes)
{
    return std::to_string(picture.width) + "x" + std::to_string(picture.height) + " pixels, " +
           std::to_string(bytes) + " bytes";
}

void showUnshowable(std::string_view name)
{
    // A string_view need not end in a null character, which %s relies on, so the name is copied
    // into a string.
    const std::string named(name);
    ui::showErrorBox("Unable to show photo '%s'!", named.c_str());
}

// The picture as large as the terminal's room allows, in what it can show.
void showDecoded(const platform::Picture& picture, std::int64_t bytes, std::string_view name)
{
    const kit::PictureRoom room = kit::pictureRoom();
    // The area is settled before the cells are made, and its column count goes to showPicture with
    // them, so that both agree on the length of a row.
    const platform::CellArea area = platform::fitPicture(picture, {room.columns, room.rows});
    const std::vector<platform::ScreenCell> cells = platform::pictureCells(picture, area, room.capabilities);
    kit::showPicture(cells, area.columns, name, caption(picture, bytes));
}

bool librariesLoaded(std::string_view name)
{
    // An empty optional means pictures can be shown; otherwise it holds the reason, which goes
    // into the box.
    const std::optional<std::string> unavailable = platform::picturesUnavailable();
    if (!unavailable)
        return true;
    const std::string named(name);
    ui::showErrorBox("Unable to show photo '%s'! %s", named.c_str(), unavailable->c_str());
    return false;
}

}  // namespace

void previewPhoto(platform::FileHandle file, std::int64_t length, std::string_view name)
{
    if (!librariesLoaded(name))
        return;
    const std::optional<platform::Picture> picture = platform::decodeGif(file, length);
    if (!picture) {
        showUnshowable(name);
        return;
    }
    showDecoded(*picture, length, name);
}

void previewPhotoFile(const std::string& name)
{
    // Asked before the file is touched; previewPhoto asks again because it can also be called
    // directly.
    if (!librariesLoaded(name))
        return;
    platform::FileServices& files = platform::fileServices();
    const platform::FileHolder file(files.openReadOnly(name));
    // The status comes from the open handle and not from the name, so kind and size belong to the
    // file that is read even if the name is given to another meanwhile. A failed open yields no
    // status and ends in the same box.
    const std::optional<platform::FileStatus> status = file.isOpen() ? files.statusOf(file.get()) : std::nullopt;
    if (!status || status->kind != platform::FileKind::regular) {
        showUnshowable(name);
        return;
    }
    previewPhoto(file.get(), status->size, name);
}

}  // namespace kestrova::ui
