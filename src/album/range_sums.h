#pragma once
// The byte sum of any range of a file, from sums kept once a block of it.
// A photo's checksum is a plain sum of its bytes, so a salvage can test
// every candidate record against the bytes it claims without summing them
// again: the blocks' running sums give the whole blocks between, and only
// the two partial blocks at the range's ends are read. The running sums are
// made lazily, as far into the file as a range has asked, each block read
// once.
#include <cstdint>
#include <optional>

#include "album/photo_copy.h"
#include "album/store_fault.h"
#include "platform/file_services.h"
#include "platform/heap.h"

namespace kestrova::album {

class RangeSums {
public:
    // A few hundred kilobytes of running sums for a 2 GiB file.
    static constexpr std::int64_t blockSize = 16384;

    // Empty when the heap refuses the sums or the buffer. read is told how
    // far into the file the sums have read, after each read.
    static std::optional<RangeSums> over(platform::FileHandle file, std::int64_t length, const CopyProgress& read = {});

    // The 32-bit sum of the bytes in [from, to) (to at most the length), or
    // empty when a read fails.
    std::optional<std::uint32_t> sumOf(std::int64_t from, std::int64_t to);
    // Why the last read that failed did: readFailed, with the system's reason
    // where there is one.
    StoreFault readFault() const { return readFault_; }

private:
    RangeSums(platform::FileHandle file, std::int64_t length, platform::HeapBlock sums, platform::HeapBlock buffer,
              const CopyProgress& read)
        : file_(file), length_(length), sums_(std::move(sums)), buffer_(std::move(buffer)), read_(read)
    {
    }

    // The sum of every byte before offset.
    std::optional<std::uint32_t> sumBefore(std::int64_t offset);
    // Makes the running sums known up to the block that holds offset.
    bool reach(std::int64_t block);
    bool readFully(std::int64_t offset, std::size_t count);
    std::uint32_t* sums() const { return reinterpret_cast<std::uint32_t*>(sums_.data()); }

    platform::FileHandle file_;
    std::int64_t length_;
    platform::HeapBlock sums_;   // sums()[k]: every byte before block k
    platform::HeapBlock buffer_;
    CopyProgress read_;
    std::int64_t known_ = 0;     // sums()[0..known_] are set
    StoreFault readFault_;
};

}  // namespace kestrova::album
