#pragma once
// The search behind salvage: where in a block of a file a 128-byte record
// stands at its own offset, that is, holds that offset as its entryOffset.
#include <cstddef>
#include <cstdint>

namespace kestrova::album {

// The first window from `from` on, of `windows` windows (each the start of a
// record), whose int32 at byte 90 equals the window's own file offset,
// blockOffset + its index; `windows` when there is none. The block holds
// windows + 127 bytes.
std::size_t findSelfPlacedRecord(const std::uint8_t* block, std::size_t from, std::size_t windows,
                                 std::uint32_t blockOffset);

}  // namespace kestrova::album
