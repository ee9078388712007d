#include "album/photo_copy.h"

#include <algorithm>

#include "album/album_format.h"

namespace kestrova::album {

platform::HeapBlock acquireCopyBuffer()
{
    for (std::size_t size = largestCopyBuffer; size > 0; size /= 4) {
        platform::HeapBlock block = platform::HeapBlock::take(size);
        if (block)
            return block;
    }
    return {};
}

CopyResult copySummed(platform::FileHandle from, platform::FileHandle to, std::int64_t length,
                      const platform::HeapBlock& buffer)
{
    platform::FileServices& files = platform::fileServices();
    CopyResult result;
    while (result.copied < length) {
        const auto chunk = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(buffer.size()), length - result.copied));
        if (files.read(from, buffer.data(), chunk) != static_cast<long>(chunk))
            break;
        result.checksum += byteSum(buffer.data(), chunk);
        if (to >= 0 && files.write(to, buffer.data(), chunk) != static_cast<long>(chunk)) {
            result.writeFellShort = true;
            break;
        }
        result.copied += static_cast<std::int64_t>(chunk);
    }
    return result;
}

}  // namespace kestrova::album
