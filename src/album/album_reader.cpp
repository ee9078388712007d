#include "album/album_reader.h"

#include <algorithm>
#include <cstring>

#include "album/pending_photo.h"
#include "album/photo_copy.h"
#include "album/record_io.h"

namespace kestrova::album {

using platform::FileHandle;
using platform::FileHolder;
using platform::fileServices;
using platform::SeekOrigin;

namespace {

// The entry must stand at its own entryOffset, the same 128 bytes; then the
// album's file pointer is at the photo's first byte.
bool entryMatchesFile(FileHandle album, const AlbumEntry& entry)
{
    if (entry.entryOffset < 0 || entry.dataSize < 0)
        return false;
    RecordBytes stored;
    return readRecordAt(album, entry.entryOffset, stored) && stored == encodeEntry(entry);
}

bool copyIsSound(const CopyResult& copy, const AlbumEntry& entry)
{
    return copy.copied == entry.dataSize && copy.checksum == entry.checksum;
}

}  // namespace

AlbumEntry AlbumDirectory::entry(std::size_t index) const
{
    RecordBytes bytes;
    std::memcpy(bytes.data(), block_.data() + index * recordSize, recordSize);
    return decodeEntry(bytes);
}

FileHandle openAlbum(const std::string& path, AlbumAccess access)
{
    platform::FileServices& files = fileServices();
    FileHolder album(access == AlbumAccess::readWrite ? files.openReadWrite(path) : files.openReadOnly(path));
    if (!album.isOpen())
        return albumNotOpened;
    RecordBytes header{};
    // A file shorter than the header still gets the magic test on what it has.
    const long got = files.read(album.get(), header.data(), header.size());
    if (got < static_cast<long>(albumMagic.size() + 1) || !hasAlbumMagic(header))
        return notAnAlbum;
    return album.release();
}

std::optional<AlbumDirectory> readAlbumDirectory(FileHandle album, std::uint16_t& count)
{
    platform::FileServices& files = fileServices();
    RecordBytes header;
    if (!readRecordAt(album, 0, header)) {
        count = directoryCutShort;
        return std::nullopt;
    }
    count = decodeHeader(header).entryCount;
    if (count == 0)
        return std::nullopt;

    const std::size_t blockSize = std::size_t{count} * recordSize;
    platform::HeapBlock block = blockSize > largestDirectory ? platform::HeapBlock{} : platform::HeapBlock::take(blockSize);
    if (!block) {
        count = directoryRefused;
        return std::nullopt;
    }

    for (std::size_t i = 0; i < count; ++i) {
        RecordBytes entry;
        if (!readRecord(album, entry)) {
            count = directoryCutShort;
            return std::nullopt;
        }
        std::memcpy(block.data() + i * recordSize, entry.data(), recordSize);
        // A negative length would walk backwards: that is damage, not a chain.
        const std::int32_t dataSize = decodeEntry(entry).dataSize;
        if (dataSize < 0 || files.seek(album, dataSize, SeekOrigin::current) < 0) {
            count = directoryCutShort;
            return std::nullopt;
        }
    }
    return AlbumDirectory(std::move(block), count);
}

int extractPhoto(FileHandle album, const AlbumEntry& entry, const std::string& directory)
{
    platform::FileServices& files = fileServices();
    if (!entryMatchesFile(album, entry))
        return -1;
    const std::string name = entry.name();
    if (!isPlainFileName(name))
        return -1;
    const std::string target = joinPath(directory, name);

    platform::HeapBlock buffer = acquireCopyBuffer();
    if (!buffer)
        return -1;
    PendingPhoto output(directory);
    if (!output.isOpen())
        return -1;
    const CopyResult copy = copySummed(album, output.handle(), entry.dataSize, buffer);
    buffer.reset();
    if (!copyIsSound(copy, entry))
        return -1;
    // A refused stamp does not fail the extraction.
    files.setStamp(output.handle(), platform::DosStamp{entry.fileDate, entry.fileTime});
    return output.publish(album, target) ? 1 : -1;
}

int verifyPhoto(FileHandle album, const AlbumEntry& entry)
{
    if (!entryMatchesFile(album, entry))
        return -1;
    platform::HeapBlock buffer = acquireCopyBuffer();
    if (!buffer)
        return -1;
    return copyIsSound(copySummed(album, -1, entry.dataSize, buffer), entry) ? 1 : -1;
}

int closeAlbum(FileHandle album) { return fileServices().close(album); }

}  // namespace kestrova::album
