/*
 * Gives the byte sum of a file range as the difference of two prefix sums. For each end, sumOf
 * calls sumBefore, which has reach extend the kept block sums as far as needed, then reads the
 * partial block itself. These reads share one buffer through readFully, so what one brings must be
 * summed before the next.
 */
#include "album/range_sums.h"

#include <algorithm>

#include "album/album_format.h"

namespace kestrova::album {

namespace {

// Large reads keep the running sums near the speed of reading.
constexpr std::size_t blocksARead = 64;

}  // namespace

std::optional<RangeSums> RangeSums::over(platform::FileHandle file, std::int64_t length, const CopyProgress& read)
{
    // One sum more than there are whole blocks, as an offset may equal the length: 40,000 bytes
    // need 3, for offsets 0, 16,384 and 32,768.
    const auto blocks = static_cast<std::size_t>(std::max<std::int64_t>(length, 0) / blockSize) + 1;
    // Nothing here writes sums()[0], which must be 0, so this block has to come zeroed.
    platform::HeapBlock sums = platform::HeapBlock::take(blocks * sizeof(std::uint32_t));
    platform::HeapBlock buffer;
    // Halves from 1 MiB down to one block, the least that holds any partial block.
    for (std::size_t size = blocksARead * blockSize; size >= static_cast<std::size_t>(blockSize) && !buffer;
         size /= 2)
        buffer = platform::HeapBlock::takeUnfilled(size);
    if (!sums || !buffer)
        return std::nullopt;
    return RangeSums(file, length, std::move(sums), std::move(buffer), read);
}

bool RangeSums::readFully(std::int64_t offset, std::size_t count)
{
    // readAt falls short only at the file's end: the file was cut meanwhile.
    const long got = platform::fileServices().readAt(file_, offset, buffer_.data(), count);
    if (got < 0)
        readFault_ = failedCall(StoreFault::readFailed);
    else if (got != static_cast<long>(count))
        readFault_ = StoreFault::readFailed;
    return got == static_cast<long>(count);
}

bool RangeSums::reach(std::int64_t block)
{
    const std::int64_t blocksInBuffer = static_cast<std::int64_t>(buffer_.size()) / blockSize;
    // A failed read leaves known_ at the last finished sum, so a later call resumes there.
    while (known_ < block) {
        const std::int64_t count = std::min(blocksInBuffer, block - known_);
        if (!readFully(known_ * blockSize, static_cast<std::size_t>(count * blockSize)))
            return false;
        for (std::int64_t i = 0; i < count; ++i) {
            const std::uint8_t* bytes = buffer_.data() + i * blockSize;
            sums()[known_ + 1] = sums()[known_] + byteSum(bytes, static_cast<std::size_t>(blockSize));
            ++known_;
        }
        read_.tell(known_ * blockSize);
    }
    return true;
}

std::optional<std::uint32_t> RangeSums::sumBefore(std::int64_t offset)
{
    const std::int64_t block = offset / blockSize;
    const auto partial = static_cast<std::size_t>(offset - block * blockSize);
    if (!reach(block) || !readFully(block * blockSize, partial))
        return std::nullopt;
    return sums()[block] + byteSum(buffer_.data(), partial);
}

std::optional<std::uint32_t> RangeSums::sumOf(std::int64_t from, std::int64_t to)
{
    if (from < 0 || to < from || to > length_)
        return std::nullopt;
    // For [20,000, 50,000) the ends are block 1 plus 3,616 bytes and block 3 plus 848.
    const std::optional<std::uint32_t> before = sumBefore(from);
    const std::optional<std::uint32_t> through = before ? sumBefore(to) : std::nullopt;
    if (!through)
        return std::nullopt;
    return *through - *before;  // modulo 2^32, as the checksum is
}

}  // namespace kestrova::album
