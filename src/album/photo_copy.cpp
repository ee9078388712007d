#include "album/photo_copy.h"

#include <algorithm>
#include <cerrno>

#include "album/album_format.h"

namespace kestrova::album {

platform::HeapBlock acquireCopyBuffer(std::int64_t needed)
{
    // No larger than the photo needs: the next size up in the sequence.
    std::size_t first = largestCopyBuffer;
    while (first > 1 && static_cast<std::int64_t>(first / 4) >= needed)
        first /= 4;
    for (std::size_t size = first; size > 0; size /= 4) {
        platform::HeapBlock block = platform::HeapBlock::takeUnfilled(size);
        if (block)
            return block;
    }
    return {};
}

namespace {

// The next chunk of a copy with `done` of `length` bytes copied. Where more
// than one chunk is left, a chunk into a file ends on a multiple of the
// buffer's size in that file, so that the page cache takes whole large pages
// rather than pieces of two: a 1 GiB album is built in 0.8x the time.
std::size_t nextChunk(const platform::HeapBlock& buffer, const CopyTarget& to, std::int64_t done, std::int64_t length)
{
    const auto size = static_cast<std::int64_t>(buffer.size());
    const std::int64_t left = length - done;
    if (left <= size || !to.isFile())
        return static_cast<std::size_t>(std::min(size, left));
    return static_cast<std::size_t>(size - (to.offset() + done) % size);
}

// All of it to a stream, in order; false with the reason in errno.
bool writeWhole(platform::FileHandle stream, const unsigned char* bytes, std::size_t count)
{
    while (count > 0) {
        const long moved = platform::fileServices().write(stream, bytes, count);
        if (moved == 0)
            errno = EIO;  // a stream that takes nothing and says nothing
        if (moved <= 0)
            return false;
        bytes += moved;
        count -= static_cast<std::size_t>(moved);
    }
    return true;
}

// A chunk that has landed at `at` in the file. Where a flush is to follow,
// each window of the file that the chunk completes starts for the disk
// (sync_file_range), with the bytes before the chunk that were written
// earlier; what no window completes is left to the flush (fdatasync).
void landed(const CopyTarget& to, std::int64_t at, std::size_t count)
{
    if (!to.flushFollows())
        return;
    const std::int64_t windowsStart = at / writeBackWindow * writeBackWindow;
    const std::int64_t windowsEnd = (at + static_cast<std::int64_t>(count)) / writeBackWindow * writeBackWindow;
    if (windowsEnd > windowsStart)
        platform::fileServices().startWriteBack(to.handle(), windowsStart, windowsEnd - windowsStart);
}

// The chunk to its target: at its offset in a file (pwrite), in order to a
// stream, or nowhere. False with the reason in errno.
bool put(const CopyTarget& to, std::int64_t at, const unsigned char* bytes, std::size_t count)
{
    if (to.isNowhere())
        return true;
    if (!to.isFile())
        return writeWhole(to.handle(), bytes, count);
    const std::int64_t into = to.offset() + at;
    if (platform::fileServices().writeAt(to.handle(), into, bytes, count) != static_cast<long>(count))
        return false;
    landed(to, into, count);
    return true;
}

}  // namespace

CopyResult copySummed(platform::FileHandle from, std::int64_t fromOffset, const CopyTarget& to, std::int64_t length,
                      const platform::HeapBlock& buffer, const CopyProgress& progress)
{
    platform::FileServices& files = platform::fileServices();
    CopyResult result;
    // Blocks taken at once (fallocate) rather than page by page make a long
    // copy markedly cheaper on ext4, and its write-back too.
    if (to.isFile())
        files.reserve(to.handle(), to.offset(), length);
    // A chunk at a time: read at an offset (pread), summed in the buffer, and
    // the same buffer written out, so the sum is of the bytes then written.
    while (result.copied < length) {
        const std::size_t chunk = nextChunk(buffer, to, result.copied, length);
        const long got = files.readAt(from, fromOffset + result.copied, buffer.data(), chunk);
        if (got < 0) {
            result.fault = failedCall(StoreFault::readFailed);
            return result;
        }
        const auto moved = static_cast<std::size_t>(got);
        result.checksum += byteSum(buffer.data(), moved);
        if (!put(to, result.copied, buffer.data(), moved)) {
            result.fault = failedCall(StoreFault::writeFailed);
            return result;
        }
        result.copied += got;
        progress.tell(result.copied);
        if (moved < chunk)
            break;  // the source ended
    }
    return result;
}

}  // namespace kestrova::album
