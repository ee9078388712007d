#include "app/extraction_run.h"

#include <vector>

#include "album/album_reader.h"
#include "app/album_search.h"
#include "ui/extraction_progress.h"
#include "ui/message_boxes.h"

namespace kestrova::app {

namespace {

void extractAllPhotos(album::PhotoExtraction& photos)
{
    std::vector<std::string> names;
    for (std::size_t index = 0; index < photos.count(); ++index)
        names.push_back(photos.entry(index).name());
    ui::extractShowingProgress(names, [&](std::size_t) { return photos.extractNext() == album::StoreFault::none; });
}

}  // namespace

PreparedExtraction::PreparedExtraction() : albumPath_(findAlbum())
{
    if (!albumPath_)
        return;
    album_ = album::openAlbum(*albumPath_).album;
    if (!album_.isOpen())
        return;
    platform::FileServices& files = platform::fileServices();
    // Opened once: every photo goes into this folder, whatever happens to its path meanwhile.
    const std::optional<std::string> here = files.currentDirectory();
    target_ = platform::FileHolder(here ? files.openFolder(*here) : -1);
    const album::DirectoryRead read = album::readAlbumDirectory(album_.get());
    std::vector<album::AlbumEntry> entries = read.directory ? read.directory->entries() : std::vector<album::AlbumEntry>{};
    if (!entries.empty() && target_.isOpen())
        photos_.emplace(album_.get(), std::move(entries), target_.get(), album::AfterFault::stop);
}

ui::RunEnding runExtraction(PreparedExtraction& prepared)
{
    if (!prepared.albumPath_)
        return {255, "No photo album file found!"};
    if (!prepared.album_.isOpen())
        return {255, "Unable to open album file '" + plainName(*prepared.albumPath_) + "'!"};
    if (prepared.photos_)
        extractAllPhotos(*prepared.photos_);
    else
        ui::showErrorBox("No photos to extract!");
    prepared.photos_.reset();
    prepared.album_.reset();
    return {255, "Thank you for supporting Brimwell Software, Inc."};
}

}  // namespace kestrova::app
