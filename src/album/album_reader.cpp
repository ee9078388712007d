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

// One pass over the photo's bytes, to `to` or (with -1) only summed.
StoreFault copyPhoto(FileHandle album, const AlbumEntry& entry, FileHandle to)
{
    if (!entryMatchesFile(album, entry))
        return StoreFault::entryMismatch;
    platform::HeapBlock buffer = acquireCopyBuffer(entry.dataSize);
    if (!buffer)
        return StoreFault::noMemory;
    const CopyResult copy = copySummed(album, to, entry.dataSize, buffer);
    if (copy.writeFellShort)
        return StoreFault::writeFailed;
    return copyIsSound(copy, entry) ? StoreFault::none : StoreFault::checksumMismatch;
}

}  // namespace

AlbumEntry AlbumDirectory::entry(std::size_t index) const
{
    RecordBytes bytes;
    std::memcpy(bytes.data(), block_.data() + index * recordSize, recordSize);
    return decodeEntry(bytes);
}

std::vector<AlbumEntry> AlbumDirectory::entries() const
{
    std::vector<AlbumEntry> all;
    all.reserve(count_);
    for (std::size_t i = 0; i < count_; ++i)
        all.push_back(entry(i));
    return all;
}

FileHandle openRegularFile(const std::string& path, AlbumAccess access, StoreFault& why)
{
    platform::FileServices& files = fileServices();
    auto refuse = [&why](StoreFault fault) {
        why = fault;
        return albumNotOpened;
    };
    FileHolder file(access == AlbumAccess::readWrite ? files.openReadWrite(path) : files.openReadOnly(path));
    if (!file.isOpen())
        return refuse(file.get() == platform::nothingNamed ? StoreFault::notFound : StoreFault::cannotOpen);
    const std::optional<platform::FileStatus> status = files.statusOf(file.get());
    if (!status)
        return refuse(StoreFault::cannotOpen);
    if (status->kind != platform::FileKind::regular)
        return refuse(StoreFault::notRegularFile);
    // The read-only attribute refuses an open for writing, whoever asks.
    if (access == AlbumAccess::readWrite && status->readOnly())
        return refuse(StoreFault::readOnly);
    why = StoreFault::none;
    return file.release();
}

bool readAlbumMagic(FileHandle file)
{
    RecordBytes header{};
    // A file shorter than the header still gets the magic test on what it has.
    const long got = fileServices().read(file, header.data(), header.size());
    return got >= static_cast<long>(albumMagic.size() + 1) && hasAlbumMagic(header);
}

FileHandle openAlbum(const std::string& path, AlbumAccess access, StoreFault* why)
{
    StoreFault fault = StoreFault::none;
    FileHolder album(openRegularFile(path, access, fault));
    if (why)
        *why = fault;
    if (!album.isOpen())
        return albumNotOpened;
    if (!readAlbumMagic(album.get())) {
        if (why)
            *why = StoreFault::notAnAlbum;
        return notAnAlbum;
    }
    return album.release();
}

DirectoryRead readAlbumDirectory(FileHandle album)
{
    platform::FileServices& files = fileServices();
    auto refused = [](StoreFault fault) { return DirectoryRead{std::nullopt, fault}; };
    RecordBytes header;
    if (!readRecordAt(album, 0, header))
        return refused(StoreFault::cutShort);
    const std::uint16_t count = decodeHeader(header).entryCount;
    if (count == 0)
        return DirectoryRead{AlbumDirectory(platform::HeapBlock{}, 0), StoreFault::none};

    const std::size_t blockSize = std::size_t{count} * recordSize;
    platform::HeapBlock block = blockSize > largestDirectory ? platform::HeapBlock{} : platform::HeapBlock::take(blockSize);
    if (!block)
        return refused(StoreFault::tooManyEntries);

    // Each entry read where the one before says it is: one call an entry.
    std::int64_t at = recordSize;
    for (std::size_t i = 0; i < count; ++i) {
        unsigned char* entry = block.data() + i * recordSize;
        if (files.readAt(album, at, entry, recordSize) != static_cast<long>(recordSize))
            return refused(StoreFault::cutShort);
        RecordBytes record;
        std::memcpy(record.data(), entry, recordSize);
        // A negative length would walk backwards: that is damage, not a chain.
        const std::int32_t dataSize = decodeEntry(record).dataSize;
        if (dataSize < 0)
            return refused(StoreFault::cutShort);
        at += static_cast<std::int64_t>(recordSize) + dataSize;
    }
    return DirectoryRead{AlbumDirectory(std::move(block), count), StoreFault::none};
}

namespace {

// A photo whose entry and bytes fit the buffer together: read in one call,
// checked whole before anything is created, written in one call.
StoreFault writeWholePhoto(FileHandle album, const AlbumEntry& entry, const platform::HeapBlock& buffer,
                           PendingPhoto& output)
{
    platform::FileServices& files = fileServices();
    const std::size_t whole = recordSize + static_cast<std::size_t>(entry.dataSize);
    const long got = files.readAt(album, entry.entryOffset, buffer.data(), whole);
    const RecordBytes expected = encodeEntry(entry);
    if (got < static_cast<long>(recordSize) || !std::equal(expected.begin(), expected.end(), buffer.data()))
        return StoreFault::entryMismatch;
    const std::uint8_t* photo = buffer.data() + recordSize;
    if (got != static_cast<long>(whole) || byteSum(photo, static_cast<std::size_t>(entry.dataSize)) != entry.checksum)
        return StoreFault::checksumMismatch;
    if (!output.open() || files.write(output.handle(), photo, static_cast<std::size_t>(entry.dataSize)) != entry.dataSize)
        return output.isOpen() ? StoreFault::writeFailed : StoreFault::cannotOpen;
    return StoreFault::none;
}

// A larger one: the entry checked, then the bytes copied and summed.
StoreFault copyWholePhoto(FileHandle album, const AlbumEntry& entry, const platform::HeapBlock& buffer,
                          PendingPhoto& output)
{
    if (!entryMatchesFile(album, entry))
        return StoreFault::entryMismatch;
    if (!output.open())
        return StoreFault::cannotOpen;
    const CopyResult copy = copySummed(album, output.handle(), entry.dataSize, buffer);
    if (copy.writeFellShort)
        return StoreFault::writeFailed;
    return copyIsSound(copy, entry) ? StoreFault::none : StoreFault::checksumMismatch;
}

}  // namespace

StoreFault extractPhoto(FileHandle album, const AlbumEntry& entry, platform::FolderHandle folder)
{
    return extractPhotoAs(album, entry, entry.name(), folder);
}

StoreFault extractPhotoAs(FileHandle album, const AlbumEntry& entry, const std::string& name,
                          platform::FolderHandle folder)
{
    if (entry.entryOffset < 0 || entry.dataSize < 0)
        return StoreFault::entryMismatch;
    if (!isPlainFileName(entry.name()) || !isPlainFileName(name))
        return StoreFault::storedNameRefused;
    // A small photo is read with its entry in one call, a larger one copied
    // through a buffer no larger than it needs.
    const std::size_t whole = recordSize + static_cast<std::size_t>(entry.dataSize);
    platform::HeapBlock buffer = acquireCopyBuffer(static_cast<std::int64_t>(whole));
    if (!buffer)
        return StoreFault::noMemory;
    PendingPhoto output(folder);
    const StoreFault fault = whole <= buffer.size() ? writeWholePhoto(album, entry, buffer, output)
                                                    : copyWholePhoto(album, entry, buffer, output);
    buffer.reset();
    if (fault != StoreFault::none)
        return fault;
    // A refused stamp does not fail the extraction.
    fileServices().setStamp(output.handle(), platform::DosStamp{entry.fileDate, entry.fileTime});
    return output.publish(album, name);
}

StoreFault verifyPhoto(FileHandle album, const AlbumEntry& entry) { return copyPhoto(album, entry, -1); }

StoreFault writePhoto(FileHandle album, const AlbumEntry& entry, FileHandle to)
{
    if (const StoreFault verified = verifyPhoto(album, entry); verified != StoreFault::none)
        return verified;
    return copyPhoto(album, entry, to);
}

int closeAlbum(FileHandle album) { return fileServices().close(album); }

}  // namespace kestrova::album
