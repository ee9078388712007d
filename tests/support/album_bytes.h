#pragma once
// Albums written byte by byte, independently of the store's own encoder, so
// that tests can check the store against the format and craft damaged files.
#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace kestrova::testing {

struct CraftedPhoto {
    std::string name;
    Bytes data;
    std::uint16_t date = 0x5A2C;  // 2025-01-12
    std::uint16_t time = 0x6B52;  // 13:26:36
};

void put16(Bytes& bytes, std::size_t offset, std::uint16_t value);
void put32(Bytes& bytes, std::size_t offset, std::uint32_t value);
std::uint16_t get16(const Bytes& bytes, std::size_t offset);
std::uint32_t get32(const Bytes& bytes, std::size_t offset);

Bytes craftHeader(std::uint16_t entryCount, const std::string& magic = "ZEPHAL", std::int32_t createdTime = 0);
Bytes craftEntry(const std::string& name, std::int32_t dataSize, std::uint32_t checksum, std::uint16_t date,
                 std::uint16_t time, std::int32_t entryOffset);
std::uint32_t plainSum(const Bytes& bytes);

// A well-formed album holding these photos in order.
Bytes craftAlbum(const std::vector<CraftedPhoto>& photos);
// The file offset of entry index in a well-formed album.
std::size_t entryOffsetOf(const Bytes& album, std::size_t index);

}  // namespace kestrova::testing
