/*
 * Asks the store for a verdict on each photo in the directory and compares it with one worked out
 * from the raw input. A mismatch fails in either direction, a sound photo called damaged as much
 * as the reverse. Which fault the store gave is not compared.
 */
#include "checks/album_reader_check.h"

#include <algorithm>

#include "album/album_reader.h"
#include "checks/check_site.h"
#include "checks/stored_photo.h"

namespace kestrova::fuzz {
namespace {

bool isSound(std::span<const std::uint8_t> bytes, const album::AlbumEntry& entry)
{
    // Negative values are turned away before the casts: an offset of -1 would become the largest
    // size_t, and adding the record size would wrap to a small number that passes the bound and
    // sends subspan out of range.
    if (entry.entryOffset < 0 || entry.dataSize < 0 ||
        static_cast<std::size_t>(entry.entryOffset) + album::recordSize > bytes.size())
        return false;
    const album::RecordBytes stored = album::encodeEntry(entry);
    if (!std::ranges::equal(bytes.subspan(static_cast<std::size_t>(entry.entryOffset), album::recordSize), stored))
        return false;
    const std::span<const std::uint8_t> photo = storedPhoto(bytes, entry);
    return photo.size() == static_cast<std::size_t>(entry.dataSize) && plainSum(photo) == entry.checksum;
}

Problem verifyEvery(const CheckSite& site, std::span<const std::uint8_t> albumBytes)
{
    const platform::FileHolder album(album::openAlbum(site.albumPath(), album::AlbumAccess::readOnly).album);
    if (!album.isOpen())
        return std::nullopt;
    const album::DirectoryRead read = album::readAlbumDirectory(album.get());
    if (!read.directory)
        return std::nullopt;
    for (std::size_t i = 0; i < read.directory->count(); ++i) {
        const album::AlbumEntry entry = read.directory->entry(i);
        const bool sound = album::verifyPhoto(album.get(), entry) == album::StoreFault::none;
        if (sound != isSound(albumBytes, entry))
            return "photo " + std::to_string(i) + " was found " + (sound ? "sound" : "damaged") + ", and it is not";
    }
    return std::nullopt;
}

}  // namespace

Problem checkAlbumReader(std::span<const std::uint8_t> albumBytes)
{
    const std::unique_ptr<CheckSite> site = openSite(SiteKind::memory, albumBytes);
    if (Problem problem = verifyEvery(*site, albumBytes))
        return problem;
    return checkOutsideUntouched(*site, albumBytes);
}

}  // namespace kestrova::fuzz
