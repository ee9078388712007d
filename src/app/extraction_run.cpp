#include "app/extraction_run.h"

#include "album/album_reader.h"
#include "app/album_search.h"
#include "kit/colours.h"
#include "kit/message_window.h"
#include "ui/message_boxes.h"

namespace kestrova::app {

ui::RunEnding runExtraction(const std::string& albumPath)
{
    const platform::FileHandle album = album::openAlbum(albumPath);
    if (album < 0)
        return {255, "Unable to open album file '" + plainName(albumPath) + "'!"};
    extractAllPhotos(album);
    album::closeAlbum(album);
    return {255, "Thank you for supporting Brimwell Software, Inc."};
}

void extractAllPhotos(platform::FileHandle album)
{
    platform::FileServices& files = platform::fileServices();
    // Opened once: every photo goes into this folder, whatever happens to its path meanwhile.
    const std::optional<std::string> here = files.currentDirectory();
    const platform::FileHolder target(here ? files.openFolder(*here) : -1);
    const album::DirectoryRead read = album::readAlbumDirectory(album);
    const std::optional<album::AlbumDirectory>& directory = read.directory;
    if (!directory || directory->count() == 0 || !target.isOpen()) {
        ui::showErrorBox("No photos to extract!");
        return;
    }
    for (std::size_t i = 0; i < directory->count(); ++i) {
        const album::AlbumEntry entry = directory->entry(i);
        const std::string name = entry.name();
        const kit::WindowHandle progress =
            kit::openMessageWindow(-1, -1, kit::messageWindowColours().text, "Extracting photo '%s'...", name.c_str());
        const album::StoreFault fault = album::extractPhoto(album, entry, target.get());
        kit::closeMessageWindow(progress);
        if (fault != album::StoreFault::none) {
            ui::showErrorBox("Unable to extract photo '%s'! Aborting.", name.c_str());
            return;
        }
    }
}

}  // namespace kestrova::app
