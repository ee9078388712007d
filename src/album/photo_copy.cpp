#include "album/photo_copy.h"

#include <algorithm>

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

std::size_t chunkOf(const platform::HeapBlock& buffer, std::int64_t left)
{
    return static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(buffer.size()), left));
}

// Through the buffer: read, sum, write.
void copyThrough(platform::FileHandle from, platform::FileHandle to, std::int64_t length,
                 const platform::HeapBlock& buffer, CopyResult& result)
{
    platform::FileServices& files = platform::fileServices();
    while (result.copied < length) {
        const std::size_t chunk = chunkOf(buffer, length - result.copied);
        if (files.read(from, buffer.data(), chunk) != static_cast<long>(chunk))
            break;
        result.checksum += byteSum(buffer.data(), chunk);
        if (to >= 0 && files.write(to, buffer.data(), chunk) != static_cast<long>(chunk)) {
            result.writeFellShort = true;
            break;
        }
        result.copied += static_cast<std::int64_t>(chunk);
    }
}

// Within the system, a chunk at a time, each read back while it is still in
// the cache. False when the system cannot copy between the two at all.
bool copyWithin(platform::FileHandle from, platform::FileHandle to, std::int64_t length,
                const platform::HeapBlock& buffer, CopyResult& result)
{
    platform::FileServices& files = platform::fileServices();
    const std::int64_t start = files.seek(to, 0, platform::SeekOrigin::current);
    if (start < 0)
        return false;
    while (result.copied < length) {
        const std::size_t chunk = chunkOf(buffer, length - result.copied);
        const long copied = files.copyRange(from, to, chunk);
        if (copied == platform::rangeCopyRefused && result.copied == 0)
            return false;
        if (copied <= 0) {
            result.writeFellShort = copied < 0;
            break;
        }
        if (files.readAt(to, start + result.copied, buffer.data(), static_cast<std::size_t>(copied)) != copied)
            break;
        result.checksum += byteSum(buffer.data(), static_cast<std::size_t>(copied));
        result.copied += copied;
    }
    return true;
}

}  // namespace

CopyResult copySummed(platform::FileHandle from, platform::FileHandle to, std::int64_t length,
                      const platform::HeapBlock& buffer)
{
    CopyResult result;
    // One chunk costs fewer calls through the buffer than within the system.
    const bool oneChunk = length <= static_cast<std::int64_t>(buffer.size());
    if (to < 0 || oneChunk || !copyWithin(from, to, length, buffer, result))
        copyThrough(from, to, length, buffer, result);
    return result;
}

}  // namespace kestrova::album
