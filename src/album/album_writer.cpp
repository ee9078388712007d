#include "album/album_writer.h"

#include <ctime>

#include "album/album_format.h"
#include "album/photo_copy.h"
#include "album/record_io.h"
#include "platform/path_parts.h"

namespace kestrova::album {

using platform::FileHandle;
using platform::FileHolder;
using platform::fileServices;

namespace {

// Cuts the album back to where the failed append began, so that neither its
// entry nor any of its data remains.
StoreFault rollBack(FileHandle album, std::int64_t albumLength, StoreFault fault)
{
    fileServices().truncate(album, albumLength);
    return fault;
}

// The photo's entry with checksum 0, or why the photo cannot be stored: a
// name that does not fit whole or could never be extracted again, or a
// length that would carry the album past its signed 32-bit offsets.
StoreFault buildEntry(FileHandle photo, const platform::FileStatus& status, const std::string& photoPath,
                      std::int64_t albumLength, AlbumEntry& entry)
{
    const std::string name = platform::splitPath(photoPath).name;
    if (name.size() > longestFileName)
        return StoreFault::nameTooLong;
    if (!canStoreName(name))
        return StoreFault::nameNotStorable;
    entry.setName(name);
    if (status.size >= albumLengthLimit - static_cast<std::int64_t>(recordSize) - albumLength)
        return StoreFault::sizeLimit;

    const std::optional<platform::DosStamp> stamp = fileServices().getStamp(photo);
    if (!stamp)
        return failedCall(StoreFault::readFailed);
    entry.dataSize = static_cast<std::int32_t>(status.size);
    entry.fileDate = stamp->date;
    entry.fileTime = stamp->time;
    entry.entryOffset = static_cast<std::int32_t>(albumLength);
    return StoreFault::none;
}

// The album's photo count as the file holds it, or -1.
int storedEntryCount(FileHandle album)
{
    RecordBytes header;
    if (!readRecordAt(album, 0, header))
        return -1;
    return decodeHeader(header).entryCount;
}

// Raises entryCount in the header as the file holds it. A header that went
// out short is put back as it was before the album is cut back.
bool raiseEntryCount(FileHandle album)
{
    RecordBytes original;
    if (!readRecordAt(album, 0, original))
        return false;
    AlbumHeader header = decodeHeader(original);
    ++header.entryCount;
    if (writeRecordAt(album, 0, encodeHeader(header)))
        return true;
    writeRecordAt(album, 0, original);
    return false;
}

}  // namespace

bool writeNewAlbumHeader(FileHandle album)
{
    return writeRecordAt(album, 0, encodeHeader(newAlbumHeader(static_cast<std::int32_t>(std::time(nullptr)))));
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

StoreFault appendPhoto(FileHandle album, const std::string& photoPath, const CopyProgress& progress, LaterFlush later)
{
    platform::FileServices& files = fileServices();
    const std::optional<platform::FileStatus> albumStatus = files.statusOf(album);
    if (!albumStatus)
        return failedCall(StoreFault::readFailed);
    const std::int64_t albumLength = albumStatus->size;
    const int photosStored = storedEntryCount(album);
    if (photosStored < 0)
        return failedCall(StoreFault::readFailed);
    if (photosStored >= static_cast<int>(maxReadableEntries))
        return StoreFault::albumFull;

    const platform::Opened opened = files.openReadOnly(photoPath);
    FileHolder photo(opened);
    if (!photo.isOpen())
        return StoreFault(opened.nothingNamed() ? StoreFault::notFound : StoreFault::cannotOpen, opened.error);
    // A pipe or a device in a photo's place would hang the copy or give an
    // empty photo; a folder has no bytes to give.
    const std::optional<platform::FileStatus> status = files.statusOf(photo.get());
    if (!status)
        return failedCall(StoreFault::readFailed);
    if (status->kind != platform::FileKind::regular)
        return StoreFault::notRegularFile;

    AlbumEntry entry;
    if (const StoreFault fault = buildEntry(photo.get(), *status, photoPath, albumLength, entry); fault != StoreFault::none)
        return fault;
    platform::HeapBlock buffer = acquireCopyBuffer(entry.dataSize);
    if (!buffer)
        return StoreFault::noMemory;

    if (!writeRecordAt(album, albumLength, encodeEntry(entry)))
        return rollBack(album, albumLength, failedCall(StoreFault::writeFailed));
    const CopyTarget into = CopyTarget::file(album, albumLength + static_cast<std::int64_t>(recordSize), later);
    const CopyResult copy = copySummed(photo.get(), 0, into, entry.dataSize, buffer, progress);
    buffer.reset();
    photo.reset();
    if (copy.fault != StoreFault::none)
        return rollBack(album, albumLength, copy.fault);
    // A photo that ended before its length had been cut meanwhile.
    if (copy.copied != entry.dataSize)
        return rollBack(album, albumLength, StoreFault::readFailed);

    entry.checksum = copy.checksum;
    if (!writeRecordAt(album, albumLength, encodeEntry(entry)) || !raiseEntryCount(album))
        return rollBack(album, albumLength, failedCall(StoreFault::writeFailed));
    return StoreFault::none;
}

}  // namespace kestrova::album
