#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "album/album_format.h"
#include "platform/file_services.h"
#include "platform/heap.h"

namespace kestrova::album {

// openAlbum's failures.
inline constexpr platform::FileHandle albumNotOpened = -1;
inline constexpr platform::FileHandle notAnAlbum = -2;

// The count readAlbumDirectory gives with no directory, besides 0 (no photos).
inline constexpr std::uint16_t directoryRefused = 65535;  // too large, or no memory
inline constexpr std::uint16_t directoryCutShort = 65534; // header or an entry cut short

// The largest directory block; so at most 511 entries.
inline constexpr std::size_t largestDirectory = 65535;

enum class AlbumAccess { readWrite, readOnly };

// A copy of every entry, byte for byte, in file order, in one heap block.
class AlbumDirectory {
public:
    AlbumDirectory(platform::HeapBlock block, std::uint16_t count) : block_(std::move(block)), count_(count) {}
    std::uint16_t count() const { return count_; }
    AlbumEntry entry(std::size_t index) const;

private:
    platform::HeapBlock block_;
    std::uint16_t count_;
};

// A handle positioned after the header; albumNotOpened when the file cannot
// be opened (for reading and writing unless readOnly is asked for), notAnAlbum
// when it lacks the magic (the file is closed again).
platform::FileHandle openAlbum(const std::string& path, AlbumAccess access = AlbumAccess::readWrite);

// Every entry of the album, walking the chain from the header. With no
// directory, count says why: 0, directoryRefused or directoryCutShort.
std::optional<AlbumDirectory> readAlbumDirectory(platform::FileHandle album, std::uint16_t& count);

// Writes one photo into directory under its stored name, verified by length
// and checksum and stamped with its stored date and time. 1, or -1 with
// nothing left behind and a file of that name that existed before untouched.
int extractPhoto(platform::FileHandle album, const AlbumEntry& entry, const std::string& directory);

// Reads one photo through and verifies it, writing nothing. 1 or -1.
int verifyPhoto(platform::FileHandle album, const AlbumEntry& entry);

int closeAlbum(platform::FileHandle album);

}  // namespace kestrova::album
