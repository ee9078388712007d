#include "app/extraction_run.h"

#include "album/album_reader.h"
#include "app/album_search.h"
#include "app/exit_path.h"
#include "kit/colours.h"
#include "kit/message_window.h"
#include "ui/message_boxes.h"

namespace kestrova::app {

void runExtraction()
{
    const platform::FileHandle album = album::openAlbum(albumPath);
    if (album < 0)
        exitWithMessage(255, "Unable to open album file '%s'!", plainName(albumPath).c_str());
    extractAllPhotos(album);
    album::closeAlbum(album);
}

void extractAllPhotos(platform::FileHandle album)
{
    const std::optional<std::string> target = platform::fileServices().currentDirectory();
    std::uint16_t count = 0;
    const std::optional<album::AlbumDirectory> directory = album::readAlbumDirectory(album, count);
    if (!directory || !target) {
        ui::showErrorBox("No photos to extract!");
        return;
    }
    for (std::size_t i = 0; i < directory->count(); ++i) {
        const album::AlbumEntry entry = directory->entry(i);
        const std::string name = entry.name();
        const kit::WindowHandle progress =
            kit::openMessageWindow(-1, -1, kit::messageWindowColours().text, "Extracting photo '%s'...", name.c_str());
        const int result = album::extractPhoto(album, entry, *target);
        kit::closeMessageWindow(progress);
        if (result != 1) {
            ui::showErrorBox("Unable to extract photo '%s'! Aborting.", name.c_str());
            return;
        }
    }
}

}  // namespace kestrova::app
