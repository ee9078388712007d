#include "album/album_format.h"

#include <algorithm>
#include <cstring>

#include "platform/ascii_text.h"
#include "platform/path_parts.h"

namespace kestrova::album {
namespace {

// Little-endian fields, byte by byte, whatever the host's byte order.
void put16(RecordBytes& bytes, std::size_t offset, std::uint16_t value)
{
    bytes[offset] = static_cast<std::uint8_t>(value);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

void put32(RecordBytes& bytes, std::size_t offset, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint16_t get16(const RecordBytes& bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

std::uint32_t get32(const RecordBytes& bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(bytes[offset + i]) << (8 * i);
    return value;
}

template <std::size_t N>
void putBytes(RecordBytes& bytes, std::size_t offset, const std::array<std::uint8_t, N>& field)
{
    std::copy(field.begin(), field.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

template <std::size_t N>
void getBytes(const RecordBytes& bytes, std::size_t offset, std::array<std::uint8_t, N>& field)
{
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), N, field.begin());
}

}  // namespace

std::string AlbumEntry::name() const
{
    const auto end = std::find(fileName.begin(), fileName.end(), std::uint8_t{0});
    return std::string(fileName.begin(), end);
}

bool AlbumEntry::setName(std::string_view name)
{
    if (name.size() > longestFileName)
        return false;
    fileName.fill(0);
    std::copy(name.begin(), name.end(), fileName.begin());
    return true;
}

RecordBytes encodeHeader(const AlbumHeader& header)
{
    RecordBytes bytes{};
    putBytes(bytes, 0, header.magic);
    put32(bytes, 8, static_cast<std::uint32_t>(header.headerLength));
    put16(bytes, 12, header.entryCount);
    put32(bytes, 14, static_cast<std::uint32_t>(header.createdTime));
    putBytes(bytes, 18, header.reserved);
    return bytes;
}

AlbumHeader decodeHeader(const RecordBytes& bytes)
{
    AlbumHeader header;
    getBytes(bytes, 0, header.magic);
    header.headerLength = static_cast<std::int32_t>(get32(bytes, 8));
    header.entryCount = get16(bytes, 12);
    header.createdTime = static_cast<std::int32_t>(get32(bytes, 14));
    getBytes(bytes, 18, header.reserved);
    return header;
}

RecordBytes encodeEntry(const AlbumEntry& entry)
{
    RecordBytes bytes{};
    putBytes(bytes, 0, entry.reservedHead);
    putBytes(bytes, 64, entry.fileName);
    put32(bytes, 78, static_cast<std::uint32_t>(entry.dataSize));
    put32(bytes, 82, entry.checksum);
    put16(bytes, 86, entry.fileDate);
    put16(bytes, 88, entry.fileTime);
    put32(bytes, 90, static_cast<std::uint32_t>(entry.entryOffset));
    putBytes(bytes, 94, entry.reservedTail);
    return bytes;
}

AlbumEntry decodeEntry(const RecordBytes& bytes)
{
    AlbumEntry entry;
    getBytes(bytes, 0, entry.reservedHead);
    getBytes(bytes, 64, entry.fileName);
    entry.dataSize = static_cast<std::int32_t>(get32(bytes, 78));
    entry.checksum = get32(bytes, 82);
    entry.fileDate = get16(bytes, 86);
    entry.fileTime = get16(bytes, 88);
    entry.entryOffset = static_cast<std::int32_t>(get32(bytes, 90));
    getBytes(bytes, 94, entry.reservedTail);
    return entry;
}

AlbumHeader newAlbumHeader(std::int32_t createdTime)
{
    AlbumHeader header;
    std::copy(albumMagic.begin(), albumMagic.end(), header.magic.begin());
    header.headerLength = static_cast<std::int32_t>(recordSize);
    header.createdTime = createdTime;
    return header;
}

bool hasAlbumMagic(const RecordBytes& header)
{
    for (std::size_t i = 0; i < albumMagic.size(); ++i) {
        if (platform::upperAscii(header[i]) != albumMagic[i])
            return false;
    }
    return header[albumMagic.size()] == 0;
}

bool isPlainFileName(std::string_view name)
{
    if (platform::namesFolderItself(name))
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F || c == ':' || c == '\\' || c == '/';
    });
}

}  // namespace kestrova::album
