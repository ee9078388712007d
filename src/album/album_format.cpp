/*
 * Converts album headers and entries between structs and their 128-byte records, and decides which
 * names and magic bytes are acceptable. Each record type has one field list; encode and decode
 * walk it with a callback, and overloads of put and get handle each member by its type. Nothing
 * here does I/O or keeps state, so callers read and write the record bytes themselves.
 */
#include "album/album_format.h"

#include <algorithm>
#include <type_traits>

#include "platform/ascii_text.h"
#include "platform/path_parts.h"

namespace kestrova::album {
namespace {

// Where each field of a record stands: the one description that encoding
// and decoding both follow. field(offset, member) is called for each, in
// the record's order.
constexpr auto headerFields = [](auto& header, auto&& field) {
    field(0, header.magic);
    field(8, header.headerLength);
    field(12, header.entryCount);
    field(14, header.createdTime);
    field(18, header.reserved);
};

// dataSize at 78 and entryOffset at 90 are not multiples of four, so a struct with ordinary
// alignment has padding the record lacks; copying it whole would misplace fields.
constexpr auto entryFields = [](auto& entry, auto&& field) {
    field(0, entry.reservedHead);
    field(64, entry.fileName);
    field(78, entry.dataSize);
    field(82, entry.checksum);
    field(86, entry.fileDate);
    field(88, entry.fileTime);
    field(90, entry.entryOffset);
    field(94, entry.reservedTail);
};

// Whether a record's fields follow one another without a gap and fill it.
template <typename Record, typename Fields>
constexpr bool fillsTheRecord(Record record, Fields fields)
{
    std::size_t next = 0;
    bool contiguous = true;
    // Each offset must equal the end of the field before: fileName at 64 takes 14 bytes, so
    // dataSize must stand at 78. A wrong offset, size or order stops the build at the asserts
    // below.
    fields(record, [&](std::size_t offset, const auto& member) {
        contiguous = contiguous && offset == next;
        next = offset + sizeof member;
    });
    return contiguous && next == recordSize;
}

static_assert(fillsTheRecord(AlbumHeader{}, headerFields));
static_assert(fillsTheRecord(AlbumEntry{}, entryFields));

// Integers little-endian, byte by byte, whatever the host's byte order;
// byte arrays as they are.
template <typename Integer>
    requires std::is_integral_v<Integer>
void put(RecordBytes& bytes, std::size_t offset, Integer value)
{
    // Shifting the unsigned form keeps negative values well defined; 384 (0x0180) in two bytes is
    // stored as 80 01.
    const auto bits = static_cast<std::make_unsigned_t<Integer>>(value);
    for (std::size_t i = 0; i < sizeof value; ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

template <typename Integer>
    requires std::is_integral_v<Integer>
void get(const RecordBytes& bytes, std::size_t offset, Integer& value)
{
    std::make_unsigned_t<Integer> bits = 0;
    for (std::size_t i = 0; i < sizeof value; ++i)
        bits = static_cast<decltype(bits)>(bits | static_cast<decltype(bits)>(bytes[offset + i]) << (8 * i));
    value = static_cast<Integer>(bits);
}

template <std::size_t N>
void put(RecordBytes& bytes, std::size_t offset, const std::array<std::uint8_t, N>& field)
{
    std::copy(field.begin(), field.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

template <std::size_t N>
void get(const RecordBytes& bytes, std::size_t offset, std::array<std::uint8_t, N>& field)
{
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), N, field.begin());
}

template <typename Record, typename Fields>
RecordBytes encode(const Record& record, Fields fields)
{
    RecordBytes bytes{};
    // Reserved bytes are copied too, because the album reader compares a stored entry with its
    // encoded form byte for byte.
    fields(record, [&](std::size_t offset, const auto& member) { put(bytes, offset, member); });
    return bytes;
}

template <typename Record, typename Fields>
Record decode(const RecordBytes& bytes, Fields fields)
{
    Record record;
    fields(record, [&](std::size_t offset, auto& member) { get(bytes, offset, member); });
    return record;
}

}  // namespace

std::string AlbumEntry::name() const
{
    // With no zero among the 14 bytes, all 14 are returned, one more than setName accepts.
    const auto end = std::find(fileName.begin(), fileName.end(), std::uint8_t{0});
    return std::string(fileName.begin(), end);
}

bool AlbumEntry::setName(std::string_view name)
{
    if (name.size() > longestFileName)
        return false;
    // Clearing first removes the tail of a longer earlier name and leaves the terminator.
    fileName.fill(0);
    std::copy(name.begin(), name.end(), fileName.begin());
    return true;
}

RecordBytes encodeHeader(const AlbumHeader& header) { return encode(header, headerFields); }

AlbumHeader decodeHeader(const RecordBytes& bytes) { return decode<AlbumHeader>(bytes, headerFields); }

RecordBytes encodeEntry(const AlbumEntry& entry) { return encode(entry, entryFields); }

AlbumEntry decodeEntry(const RecordBytes& bytes) { return decode<AlbumEntry>(bytes, entryFields); }

AlbumHeader newAlbumHeader(std::int32_t createdTime)
{
    AlbumHeader header;
    // Only six bytes are copied; the seventh stays zero from the initializer, and hasAlbumMagic
    // requires that zero.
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
        // Where char is signed, a byte such as 0xE9 would be negative and count as a control
        // character without this cast.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F || c == ':' || c == '\\' || c == '/';
    });
}

// setName checks length alone, so the character rules are applied here; 13 characters, as in
// PHOTO0001.GIF, still fit.
bool canStoreName(std::string_view name) { return name.size() <= longestFileName && isPlainFileName(name); }

}  // namespace kestrova::album
