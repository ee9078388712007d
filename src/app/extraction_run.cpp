/*
 * Splits an extraction in two: the constructor finds, opens and reads the album while nothing is
 * shown, and the run acts on what that left in the members. They record how far the preparation
 * got, so the run tests them in the same order: no name, no open album, no photos. Only the last
 * case still ends with the thanks.
 */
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
    // The index is ignored because extractNext keeps its own place; the names therefore have to be
    // listed in entry order.
    ui::extractShowingProgress(names, [&](std::size_t) { return photos.extractNext() == album::StoreFault::none; });
}

}  // namespace

PreparedExtraction::PreparedExtraction() : albumName_(findAlbum())
{
    if (!albumName_)
        return;
    album_ = album::openAlbum(*albumName_).album;
    if (!album_.isOpen())
        return;
    // Opened once: every photo goes into this folder, whatever happens to its path meanwhile.
    target_ = platform::FileHolder(platform::fileServices().openFolder("."));
    const album::DirectoryRead read = album::readAlbumDirectory(album_.get());
    std::vector<album::AlbumEntry> entries = read.directory ? read.directory->entries() : std::vector<album::AlbumEntry>{};
    // An unreadable directory, an empty one and a folder that could not be opened all leave
    // photos_ empty.
    if (!entries.empty() && target_.isOpen())
        photos_.emplace(album_.get(), std::move(entries), target_.get(), album::AfterFault::stop);
}

ui::RunEnding runExtraction(PreparedExtraction& prepared)
{
    if (!prepared.albumName_)
        return {255, "No photo album file found!"};
    if (!prepared.album_.isOpen())
        return {255, "Unable to open album file '" + *prepared.albumName_ + "'!"};
    if (prepared.photos_)
        extractAllPhotos(*prepared.photos_);
    else
        ui::showErrorBox("No photos to extract!");
    // The extraction works on the album's handle, so it goes before the album is closed.
    prepared.photos_.reset();
    prepared.album_.reset();
    return {255, "Thank you for supporting Brimwell Software, Inc."};
}

}  // namespace kestrova::app
