#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "album/album_format.h"
#include "album/photo_copy.h"
#include "album/store_fault.h"
#include "platform/file_services.h"
#include "platform/heap.h"

namespace kestrova::album {

// The largest directory block; so at most 511 entries.
inline constexpr std::size_t largestDirectory = 65535;

enum class AlbumAccess { readWrite, readOnly };

// A copy of every entry, byte for byte, in file order, in one heap block.
class AlbumDirectory {
public:
    AlbumDirectory(platform::HeapBlock block, std::uint16_t count) : block_(std::move(block)), count_(count) {}
    std::uint16_t count() const { return count_; }
    AlbumEntry entry(std::size_t index) const;
    // Every entry, in order.
    std::vector<AlbumEntry> entries() const;

private:
    platform::HeapBlock block_;
    std::uint16_t count_;
};

// An album (or a file that may be a damaged one) opened, or why not.
struct OpenedAlbum {
    platform::FileHolder album;  // open, or not with the fault
    StoreFault fault;
};

// The album at path, for reading and writing unless readOnly is asked for (a
// read-only file is refused for writing, for root too). Refused when it
// cannot be opened (notFound, cannotOpen, with the system's reason), is not
// a regular file (notRegularFile), is read-only (readOnly) or lacks the
// magic (notAnAlbum); nothing is left open then. The album is read and
// written at offsets: its file position means nothing.
OpenedAlbum openAlbum(const std::string& path, AlbumAccess access = AlbumAccess::readWrite);

// The same without the magic test, for a file that may be a damaged album.
OpenedAlbum openRegularFile(const std::string& path, AlbumAccess access);

// Reads up to a header from the file's start and tells whether it begins with the magic.
bool readAlbumMagic(platform::FileHandle file);

struct DirectoryRead {
    std::optional<AlbumDirectory> directory;  // with no photos, a directory of none
    StoreFault fault = StoreFault::none;      // with no directory: cutShort, tooManyEntries, readFailed
    AlbumHeader header{};                     // as read, where the header could be read whole
};

// Every entry of the album, walking the chain from the header.
DirectoryRead readAlbumDirectory(platform::FileHandle album);

// Writes one photo into folder under its stored name, verified by length and
// checksum and stamped with its stored date and time. Every step is taken
// relative to the folder's handle and never through a link. An existing
// regular file of that name is replaced whole (it lends the photo its
// permissions, owner and group, and the photo is on the disk before it takes
// its place); anything else of that name is kept. none, or why not with
// nothing left behind and a file of that name that existed before untouched.
// progress is told the bytes copied so far of a photo larger than one chunk.
StoreFault extractPhoto(platform::FileHandle album, const AlbumEntry& entry, platform::FolderHandle folder,
                        const CopyProgress& progress = {});

// The same under another plain name than the stored one (which must be plain too).
StoreFault extractPhotoAs(platform::FileHandle album, const AlbumEntry& entry, const std::string& name,
                          platform::FolderHandle folder, const CopyProgress& progress = {});

// Reads one photo through and verifies it, writing nothing.
StoreFault verifyPhoto(platform::FileHandle album, const AlbumEntry& entry);

// Puts the album's position on the photo's first byte, for a reader that
// takes the photo from there (a picture decoder); false when it cannot.
bool seekToPhoto(platform::FileHandle album, const AlbumEntry& entry);

// What an entry shows wrong without its photo being read: the checks an
// extraction makes before it reads a byte, and the stored stamp and length.
struct EntryFlaws {
    bool misplaced = false;        // not at its own offset, or a negative size
    bool pastTheEnd = false;       // the album ends before its photo does
    bool nameRefused = false;      // empty, or not a plain file name
    bool impossibleStamp = false;  // a date or time that no clock shows
    bool any() const { return misplaced || pastTheEnd || nameRefused || impossibleStamp; }
};

// One record read, at the entry's own offset; albumLength is the file's.
EntryFlaws inspectEntry(platform::FileHandle album, const AlbumEntry& entry, std::int64_t albumLength);

struct StreamedPhoto {
    StoreFault fault;
    // The bytes `to` took in whole chunks, whatever the fault (a write that
    // failed may have left part of one more); 0 for a photo found damaged.
    std::int64_t written = 0;
};

// Verifies the photo, then copies it to the stream `to` (standard output,
// say) by writing alone, so that `to` may be open for writing only or for
// appending: nothing is written for a damaged photo. writeFailed when `to`
// did not take every byte; readFailed, or checksumMismatch where the album
// changed between the check and the copy, with some bytes written.
StreamedPhoto writePhoto(platform::FileHandle album, const AlbumEntry& entry, platform::FileHandle to);

int closeAlbum(platform::FileHandle album);

}  // namespace kestrova::album
