#pragma once
// The album file: a 128-byte header, then for each photo a 128-byte entry
// followed by the photo's bytes unchanged. Integers are little-endian.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrova::album {

inline constexpr std::size_t recordSize = 128;
inline constexpr std::string_view albumMagic = "ZEPHAL";
inline constexpr std::size_t fileNameBytes = 14;
// The longest plain name an entry holds whole, with its terminating zero.
inline constexpr std::size_t longestFileName = fileNameBytes - 1;
// Offsets and sizes are signed 32-bit: an album stays below this length.
inline constexpr std::int64_t albumLengthLimit = std::int64_t{1} << 31;

using RecordBytes = std::array<std::uint8_t, recordSize>;

struct AlbumHeader {
    std::array<std::uint8_t, 8> magic{};
    std::int32_t headerLength = 0;
    std::uint16_t entryCount = 0;
    std::int32_t createdTime = 0;
    std::array<std::uint8_t, 110> reserved{};
};

// Every byte of the record is kept, the reserved ones too, so that an entry
// read from a file encodes back to exactly the bytes it came from.
struct AlbumEntry {
    std::array<std::uint8_t, 64> reservedHead{};
    std::array<std::uint8_t, fileNameBytes> fileName{};
    std::int32_t dataSize = 0;
    std::uint32_t checksum = 0;
    std::uint16_t fileDate = 0;
    std::uint16_t fileTime = 0;
    std::int32_t entryOffset = 0;
    std::array<std::uint8_t, 34> reservedTail{};

    // fileName up to its terminating zero, at most its 14 bytes.
    std::string name() const;
    // Stores name with zeros after it; false (and nothing stored) when it
    // does not fit with its terminator.
    bool setName(std::string_view name);
};

RecordBytes encodeHeader(const AlbumHeader& header);
AlbumHeader decodeHeader(const RecordBytes& bytes);
RecordBytes encodeEntry(const AlbumEntry& entry);
AlbumEntry decodeEntry(const RecordBytes& bytes);

// A new album's header: the magic, length 128, no photos, created at createdTime.
AlbumHeader newAlbumHeader(std::int32_t createdTime);

// The magic test: the zero-terminated text at offset 0 equals "ZEPHAL",
// ASCII letter case ignored; byte 7 is not looked at.
bool hasAlbumMagic(const RecordBytes& header);

// The 32-bit sum of the bytes taken as unsigned values.
std::uint32_t byteSum(const std::uint8_t* bytes, std::size_t count);

// A stored name that may become a file of its own in the target directory:
// not empty, not "." or "..", no colon, backslash, slash or control character.
bool isPlainFileName(std::string_view name);

// Whether a photo of this name can go into an album and come out again under
// it: the name fits an entry whole and is a plain file name.
bool canStoreName(std::string_view name);

}  // namespace kestrova::album
