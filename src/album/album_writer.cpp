#include "album/album_writer.h"

#include <ctime>

#include "album/album_format.h"
#include "album/photo_copy.h"
#include "album/record_io.h"

namespace kestrova::album {

using platform::FileHandle;
using platform::FileHolder;
using platform::fileServices;
using platform::SeekOrigin;

namespace {

// Cuts the album back to where the failed append began, so that neither its
// entry nor any of its data remains.
int rollBack(FileHandle album, std::int64_t albumLength)
{
    fileServices().truncate(album, albumLength);
    return -1;
}

std::string lastComponent(const std::string& path)
{
    const std::size_t slash = path.find_last_of(pathSeparator);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The photo's entry with checksum 0, or false when the photo cannot be
// stored: a name that does not fit whole or could never be extracted again,
// or a length that would carry the album past its signed 32-bit offsets.
bool buildEntry(FileHandle photo, const std::string& canonical, std::int64_t albumLength, AlbumEntry& entry)
{
    platform::FileServices& files = fileServices();
    const std::string name = lastComponent(canonical);
    if (!isPlainFileName(name) || !entry.setName(name))
        return false;

    const std::int64_t photoLength = files.seek(photo, 0, SeekOrigin::end);
    if (photoLength < 0 || files.seek(photo, 0, SeekOrigin::start) != 0)
        return false;
    // Compared without a sum that could overflow: a directory opened as a
    // photo reports a length near the largest 64-bit value.
    if (photoLength >= albumLengthLimit - static_cast<std::int64_t>(recordSize) - albumLength)
        return false;

    const std::optional<platform::DosStamp> stamp = files.getStamp(photo);
    if (!stamp)
        return false;
    entry.dataSize = static_cast<std::int32_t>(photoLength);
    entry.fileDate = stamp->date;
    entry.fileTime = stamp->time;
    entry.entryOffset = static_cast<std::int32_t>(albumLength);
    return true;
}

// Raises entryCount in the header as the file holds it. A header that went
// out short is put back as it was before the album is cut back.
bool raiseEntryCount(FileHandle album)
{
    RecordBytes original;
    if (!readRecordAt(album, 0, original))
        return false;
    AlbumHeader header = decodeHeader(original);
    if (header.entryCount >= maxReadableEntries)
        return false;
    ++header.entryCount;
    if (writeRecordAt(album, 0, encodeHeader(header)))
        return true;
    writeRecordAt(album, 0, original);
    return false;
}

}  // namespace

bool writeNewAlbumHeader(FileHandle album)
{
    return writeRecord(album, encodeHeader(newAlbumHeader(static_cast<std::int32_t>(std::time(nullptr)))));
}

FileHandle createAlbum(const std::string& path)
{
    FileHolder album(fileServices().createFile(path));
    if (!album.isOpen())
        return -1;
    if (!writeNewAlbumHeader(album.get())) {
        album.reset();
        fileServices().remove(path);
        return -1;
    }
    return album.release();
}

int appendPhoto(FileHandle album, const std::string& photoPath)
{
    platform::FileServices& files = fileServices();
    const std::int64_t albumLength = files.seek(album, 0, SeekOrigin::end);
    if (albumLength < 0)
        return -1;

    const std::optional<std::string> canonical = files.canonicalPath(photoPath);
    if (!canonical)
        return -1;
    FileHolder photo(files.openReadOnly(*canonical));
    if (!photo.isOpen())
        return -1;

    AlbumEntry entry;
    if (!buildEntry(photo.get(), *canonical, albumLength, entry))
        return -1;
    platform::HeapBlock buffer = acquireCopyBuffer();
    if (!buffer)
        return -1;

    files.reserve(album, albumLength, static_cast<std::int64_t>(recordSize) + entry.dataSize);
    if (!writeRecordAt(album, albumLength, encodeEntry(entry)))
        return rollBack(album, albumLength);
    const CopyResult copy = copySummed(photo.get(), album, entry.dataSize, buffer);
    buffer.reset();
    photo.reset();
    if (copy.copied != entry.dataSize)
        return rollBack(album, albumLength);

    entry.checksum = copy.checksum;
    if (!writeRecordAt(album, albumLength, encodeEntry(entry)) || !raiseEntryCount(album))
        return rollBack(album, albumLength);
    return 1;
}

}  // namespace kestrova::album
