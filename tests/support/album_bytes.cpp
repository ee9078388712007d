/*
 * Builds albums as raw little-endian bytes: a 128-byte header, then for each photo a 128-byte
 * entry with its data right behind it. craftAlbum joins what craftHeader and craftEntry make, and
 * entryOffsetOf walks the same layout back through the stored sizes. The put and get helpers split
 * numbers by arithmetic, so the host's byte order does not matter.
 */
#include "support/album_bytes.h"

#include <algorithm>

namespace kestrova::testing {

// Low byte first: 0x5A2C becomes 2C, 5A. Both bytes must exist already, as nothing here grows the
// vector.
void put16(Bytes& bytes, std::size_t offset, std::uint16_t value)
{
    bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

void put32(Bytes& bytes, std::size_t offset, std::uint32_t value)
{
    put16(bytes, offset, static_cast<std::uint16_t>(value & 0xFFFF));
    put16(bytes, offset + 2, static_cast<std::uint16_t>(value >> 16));
}

std::uint16_t get16(const Bytes& bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(bytes.at(offset) + 256 * bytes.at(offset + 1));
}

std::uint32_t get32(const Bytes& bytes, std::size_t offset)
{
    // The unsigned factor keeps a high half such as 0xFFFF from overflowing int.
    return get16(bytes, offset) + 65536u * get16(bytes, offset + 2);
}

Bytes craftHeader(std::uint16_t entryCount, const std::string& magic, std::int32_t createdTime)
{
    Bytes header(128, 0);
    // Cut at 8 bytes so that a long magic cannot run into the field at offset 8; a shorter one
    // keeps its zero padding.
    std::copy_n(magic.begin(), std::min<std::size_t>(magic.size(), 8), header.begin());
    put32(header, 8, 128);
    put16(header, 12, entryCount);
    put32(header, 14, static_cast<std::uint32_t>(createdTime));
    return header;
}

Bytes craftEntry(const std::string& name, std::int32_t dataSize, std::uint32_t checksum, std::uint16_t date,
                 std::uint16_t time, std::int32_t entryOffset)
{
    Bytes entry(128, 0);
    // At most 14 bytes, offsets 64 to 77, so the name stops right before the size at 78.
    std::copy_n(name.begin(), std::min<std::size_t>(name.size(), 14), entry.begin() + 64);
    put32(entry, 78, static_cast<std::uint32_t>(dataSize));
    put32(entry, 82, checksum);
    put16(entry, 86, date);
    put16(entry, 88, time);
    put32(entry, 90, static_cast<std::uint32_t>(entryOffset));
    return entry;
}

std::uint32_t plainSum(const Bytes& bytes)
{
    std::uint32_t sum = 0;
    for (std::uint8_t byte : bytes)
        sum += byte;
    return sum;
}

Bytes craftAlbum(const std::vector<CraftedPhoto>& photos)
{
    Bytes album = craftHeader(static_cast<std::uint16_t>(photos.size()));
    for (const CraftedPhoto& photo : photos) {
        // Taken before the entry is appended: the first is 128, and after a photo of 100 bytes the
        // second is 128 + 128 + 100 = 356.
        const auto offset = static_cast<std::int32_t>(album.size());
        Bytes entry = craftEntry(photo.name, static_cast<std::int32_t>(photo.data.size()), plainSum(photo.data),
                                 photo.date, photo.time, offset);
        album.insert(album.end(), entry.begin(), entry.end());
        album.insert(album.end(), photo.data.begin(), photo.data.end());
    }
    return album;
}

std::size_t entryOffsetOf(const Bytes& album, std::size_t index)
{
    std::size_t offset = 128;
    for (std::size_t i = 0; i < index; ++i)
        offset += 128 + get32(album, offset + 78);
    return offset;
}

}  // namespace kestrova::testing
