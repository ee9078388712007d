#pragma once
// The one copy loop of the store: photo bytes pass once through a buffer
// from the heap, summed while they are there.
#include <cstdint>

#include "platform/file_services.h"
#include "platform/heap.h"

namespace kestrova::album {

// Large enough that a copy costs few system calls, small enough to stay in
// the processor's cache while its bytes are summed.
inline constexpr std::size_t largestCopyBuffer = 262144;

// 262,144 bytes, or the first of 65,536, 16,384, 4,096, 1,024, 256, 64, 16, 4
// and 1 bytes that the heap gives, so that copying still works in very little
// memory; the sequence starts at the smallest size that holds needed bytes.
// An empty block when even 1 byte is refused.
platform::HeapBlock acquireCopyBuffer(std::int64_t needed);

struct CopyResult {
    std::int64_t copied = 0;
    std::uint32_t checksum = 0;
    bool writeFellShort = false;  // else a short copy is a read that fell short
};

// Copies up to length bytes in chunks of the buffer's size; stops at the
// first chunk that is read or written short. Where the system can copy
// between the two files itself, it does, and each chunk is read back from
// the destination into the buffer to be summed: the checksum is always of
// the bytes that were written. With no destination (to -1) the bytes are
// only read and summed.
CopyResult copySummed(platform::FileHandle from, platform::FileHandle to, std::int64_t length,
                      const platform::HeapBlock& buffer);

}  // namespace kestrova::album
