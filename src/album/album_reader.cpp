#include "album/album_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "album/pending_photo.h"
#include "album/photo_copy.h"
#include "album/record_io.h"
#include "platform/dos_stamp.h"

namespace kestrova::album {

using platform::FileHandle;
using platform::FileHolder;
using platform::fileServices;

namespace {

// The entry must stand at its own entryOffset, the same 128 bytes.
bool entryMatchesFile(FileHandle album, const AlbumEntry& entry)
{
    if (entry.entryOffset < 0 || entry.dataSize < 0)
        return false;
    RecordBytes stored;
    // The whole encoded record is compared, reserved bytes and checksum included, so an entry kept
    // from before the album changed is refused. A failed read ends the test before stored, still
    // unset, is looked at.
    return readRecordAt(album, entry.entryOffset, stored) && stored == encodeEntry(entry);
}

std::int64_t photoOffset(const AlbumEntry& entry) { return std::int64_t{entry.entryOffset} + recordSize; }

// A copy that faulted, or else one that does not give the photo back whole.
StoreFault copyOutcome(const CopyResult& copy, const AlbumEntry& entry)
{
    if (copy.fault != StoreFault::none)
        return copy.fault;
    return copy.copied == entry.dataSize && copy.checksum == entry.checksum ? StoreFault::none
                                                                             : StoreFault::checksumMismatch;
}

// One pass over the photo's bytes, writing nothing: none when they are the
// photo its entry describes.
StoreFault checkPhoto(FileHandle album, const AlbumEntry& entry, const platform::HeapBlock& buffer)
{
    if (!entryMatchesFile(album, entry))
        return StoreFault::entryMismatch;
    return copyOutcome(copySummed(album, photoOffset(entry), CopyTarget::nowhere(), entry.dataSize, buffer), entry);
}

}  // namespace

AlbumEntry AlbumDirectory::entry(std::size_t index) const
{
    RecordBytes bytes;
    // index is not checked and must be below count(). Entry 2, for example, is bytes 256 to 383 of
    // the block.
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

OpenedAlbum openRegularFile(const std::string& path, AlbumAccess access)
{
    platform::FileServices& files = fileServices();
    auto refuse = [](StoreFault fault) { return OpenedAlbum{FileHolder(), fault}; };
    const platform::Opened opened =
        access == AlbumAccess::readWrite ? files.openReadWrite(path) : files.openReadOnly(path);
    FileHolder file(opened);
    if (!file.isOpen())
        return refuse(StoreFault(opened.nothingNamed() ? StoreFault::notFound : StoreFault::cannotOpen, opened.error));
    const std::optional<platform::FileStatus> status = files.statusOf(file.get());
    if (!status)
        return refuse(failedCall(StoreFault::cannotOpen));
    if (status->kind != platform::FileKind::regular)
        return refuse(StoreFault::notRegularFile);
    // The read-only attribute refuses an open for writing, whoever asks.
    if (access == AlbumAccess::readWrite && status->readOnly())
        return refuse(StoreFault::readOnly);
    return OpenedAlbum{std::move(file), StoreFault::none};
}

bool readAlbumMagic(FileHandle file)
{
    RecordBytes header{};
    // A file shorter than the header still gets the magic test on what it has.
    const long got = fileServices().readAt(file, 0, header.data(), header.size());
    return got >= static_cast<long>(albumMagic.size() + 1) && hasAlbumMagic(header);
}

OpenedAlbum openAlbum(const std::string& path, AlbumAccess access)
{
    OpenedAlbum opened = openRegularFile(path, access);
    if (opened.album.isOpen() && !readAlbumMagic(opened.album.get()))
        return OpenedAlbum{FileHolder(), StoreFault::notAnAlbum};
    return opened;
}

DirectoryRead readAlbumDirectory(FileHandle album)
{
    platform::FileServices& files = fileServices();
    DirectoryRead read;
    auto refused = [&read](StoreFault fault) {
        read.fault = fault;
        return std::move(read);
    };
    RecordBytes header;
    const long headerRead = files.readAt(album, 0, header.data(), recordSize);
    if (headerRead < 0)
        return refused(failedCall(StoreFault::readFailed));
    if (headerRead != static_cast<long>(recordSize))
        return refused(StoreFault::cutShort);
    read.header = decodeHeader(header);
    const std::uint16_t count = read.header.entryCount;
    if (count == 0) {
        read.directory.emplace(platform::HeapBlock{}, 0);
        return read;
    }

    const std::size_t blockSize = std::size_t{count} * recordSize;
    platform::HeapBlock block = blockSize > largestDirectory ? platform::HeapBlock{} : platform::HeapBlock::take(blockSize);
    if (!block)
        return refused(StoreFault::tooManyEntries);

    // Each entry read where the one before says it is: one call an entry.
    std::int64_t at = recordSize;
    for (std::size_t i = 0; i < count; ++i) {
        unsigned char* entry = block.data() + i * recordSize;
        const long got = files.readAt(album, at, entry, recordSize);
        if (got < 0)
            return refused(failedCall(StoreFault::readFailed));
        if (got != static_cast<long>(recordSize))
            return refused(StoreFault::cutShort);
        RecordBytes record;
        std::memcpy(record.data(), entry, recordSize);
        // A negative length would walk backwards: that is damage, not a chain.
        const std::int32_t dataSize = decodeEntry(record).dataSize;
        if (dataSize < 0)
            return refused(StoreFault::cutShort);
        at += static_cast<std::int64_t>(recordSize) + dataSize;
    }
    read.directory.emplace(std::move(block), count);
    return read;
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
    if (got < 0)
        return failedCall(StoreFault::readFailed);
    const RecordBytes expected = encodeEntry(entry);
    if (got < static_cast<long>(recordSize) || !std::equal(expected.begin(), expected.end(), buffer.data()))
        return StoreFault::entryMismatch;
    const std::uint8_t* photo = buffer.data() + recordSize;
    if (got != static_cast<long>(whole) || byteSum(photo, static_cast<std::size_t>(entry.dataSize)) != entry.checksum)
        return StoreFault::checksumMismatch;
    if (const StoreFault opened = output.open(); opened != StoreFault::none)
        return opened;
    if (files.writeAt(output.handle(), 0, photo, static_cast<std::size_t>(entry.dataSize)) != entry.dataSize)
        return failedCall(StoreFault::writeFailed);
    return StoreFault::none;
}

// A larger one: the entry checked, then the bytes copied and summed.
StoreFault copyWholePhoto(FileHandle album, const AlbumEntry& entry, const platform::HeapBlock& buffer,
                          PendingPhoto& output, const std::string& name, const CopyProgress& progress)
{
    if (!entryMatchesFile(album, entry))
        return StoreFault::entryMismatch;
    if (const StoreFault opened = output.open(); opened != StoreFault::none)
        return opened;
    const CopyTarget into = CopyTarget::file(output.handle(), 0, output.laterFlush(name));
    return copyOutcome(copySummed(album, photoOffset(entry), into, entry.dataSize, buffer, progress), entry);
}

}  // namespace

StoreFault extractPhoto(FileHandle album, const AlbumEntry& entry, platform::FolderHandle folder,
                        const CopyProgress& progress)
{
    return extractPhotoAs(album, entry, entry.name(), folder, progress);
}

StoreFault extractPhotoAs(FileHandle album, const AlbumEntry& entry, const std::string& name,
                          platform::FolderHandle folder, const CopyProgress& progress)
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
                                                    : copyWholePhoto(album, entry, buffer, output, name, progress);
    buffer.reset();
    if (fault != StoreFault::none)
        return fault;
    // A refused stamp does not fail the extraction.
    fileServices().setStamp(output.handle(), platform::DosStamp{entry.fileDate, entry.fileTime});
    return output.publish(album, name);
}

StoreFault verifyPhoto(FileHandle album, const AlbumEntry& entry)
{
    const platform::HeapBlock buffer = acquireCopyBuffer(entry.dataSize);
    return buffer ? checkPhoto(album, entry, buffer) : StoreFault(StoreFault::noMemory);
}

EntryFlaws inspectEntry(FileHandle album, const AlbumEntry& entry, std::int64_t albumLength)
{
    EntryFlaws flaws;
    flaws.misplaced = !entryMatchesFile(album, entry);
    // Where a misplaced entry says its photo ends means nothing.
    flaws.pastTheEnd = !flaws.misplaced && photoOffset(entry) + entry.dataSize > albumLength;
    flaws.nameRefused = !isPlainFileName(entry.name());
    flaws.impossibleStamp = !platform::isPossibleStamp(platform::DosStamp{entry.fileDate, entry.fileTime});
    return flaws;
}

StreamedPhoto writePhoto(FileHandle album, const AlbumEntry& entry, FileHandle to)
{
    const platform::HeapBlock buffer = acquireCopyBuffer(entry.dataSize);
    if (!buffer)
        return StreamedPhoto{StoreFault::noMemory};
    if (const StoreFault checked = checkPhoto(album, entry, buffer); checked != StoreFault::none)
        return StreamedPhoto{checked};
    // Summed again on the way out: the album may change between the check
    // and the copy.
    const CopyResult copy = copySummed(album, photoOffset(entry), CopyTarget::stream(to), entry.dataSize, buffer);
    return StreamedPhoto{copyOutcome(copy, entry), copy.copied};
}

bool seekToPhoto(FileHandle album, const AlbumEntry& entry)
{
    const std::int64_t data = std::int64_t{entry.entryOffset} + recordSize;
    return fileServices().seek(album, data, platform::SeekOrigin::start) == data;
}

int closeAlbum(FileHandle album) { return fileServices().close(album); }

}  // namespace kestrova::album
