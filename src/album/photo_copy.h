#pragma once
// The one copy loop of the store: photo bytes pass once through a buffer
// from the heap, summed while they are there.
#include <cstdint>
#include <optional>

#include "album/store_fault.h"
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

// Whether the file copied into is flushed once it is whole (it is to replace
// another). Then its bytes start for the disk while the copy goes on, a
// window at a time, so the flush finds little left; a file that is not
// flushed is left to the system's own pace.
enum class LaterFlush { none, follows };

// One write-back request for every 2 MiB of the file: one for every chunk
// made a long copy a quarter slower, mostly in the disk driver.
inline constexpr std::int64_t writeBackWindow = 2097152;

// Where copied bytes go: nowhere (they are only summed), into a file at an
// offset, or to a stream such as standard output, in order.
class CopyTarget {
public:
    static CopyTarget nowhere() { return CopyTarget(-1, std::nullopt, LaterFlush::none); }
    static CopyTarget file(platform::FileHandle handle, std::int64_t offset, LaterFlush later = LaterFlush::none)
    {
        return CopyTarget(handle, offset, later);
    }
    static CopyTarget stream(platform::FileHandle handle) { return CopyTarget(handle, std::nullopt, LaterFlush::none); }

    bool isNowhere() const { return handle_ < 0; }
    bool isFile() const { return handle_ >= 0 && offset_.has_value(); }
    bool flushFollows() const { return isFile() && later_ == LaterFlush::follows; }
    platform::FileHandle handle() const { return handle_; }
    std::int64_t offset() const { return offset_.value_or(0); }

private:
    CopyTarget(platform::FileHandle handle, std::optional<std::int64_t> offset, LaterFlush later)
        : handle_(handle), offset_(offset), later_(later)
    {
    }
    platform::FileHandle handle_;
    std::optional<std::int64_t> offset_;
    LaterFlush later_;
};

// Told after each chunk how many bytes of the copy are done, so that a
// caller can show how far a large photo has come: a plain function and its
// context. An empty one is never called and costs a test a chunk.
struct CopyProgress {
    void (*copied)(void* context, std::int64_t bytes) = nullptr;
    void* context = nullptr;

    void tell(std::int64_t bytes) const
    {
        if (copied != nullptr)
            copied(context, bytes);
    }
};

struct CopyResult {
    std::int64_t copied = 0;
    std::uint32_t checksum = 0;
    // none when every byte was copied, or the source ended first (copied
    // says where); else readFailed or writeFailed with the system's reason.
    StoreFault fault;
};

// Copies up to length bytes from fromOffset in `from`, a buffer at a time,
// and stops at the first fault; where more than one chunk is left, a chunk
// into a file ends where a whole buffer would in that file. Each chunk is
// read into the buffer (readAt: pread), summed there and written from it
// (writeAt: pwrite, or write to a stream): the checksum is of the bytes
// read, which are the bytes then written. Room for length bytes of a file is
// reserved first (reserve: fallocate); into a file that a flush follows,
// each window's write-back starts (startWriteBack: sync_file_range) once the
// chunk that completes it has landed, so the flush (flushData: fdatasync)
// finds little left. progress is told the bytes copied after each chunk.
CopyResult copySummed(platform::FileHandle from, std::int64_t fromOffset, const CopyTarget& to, std::int64_t length,
                      const platform::HeapBlock& buffer, const CopyProgress& progress = {});

}  // namespace kestrova::album
