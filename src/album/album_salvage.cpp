/*
 * Searches a file block by block for records whose entryOffset equals the place where they stand,
 * and extracts the photos behind them. Candidates come from findSelfPlacedRecord, looksLikeEntry
 * drops the implausible ones, and Salvage picks a name and leaves the checking of the bytes to
 * extractPhotoAs. A recovered photo moves the search past its end, a failed one by a single byte.
 * Extraction shares the file handle, so each block is read after a seek of its own.
 */
#include "album/album_salvage.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "album/album_reader.h"
#include "album/record_scan.h"
#include "album/salvage_names.h"
#include "platform/heap.h"

namespace kestrova::album {

using platform::FileHandle;
using platform::fileServices;

namespace {

// Large blocks keep the search near the speed of reading; a short heap
// still gets a search, only with more reads.
constexpr std::size_t largestSearchBlock = std::size_t{1} << 20;
constexpr std::size_t smallestSearchBlock = 2 * recordSize;
// entryOffset is a signed 32-bit number: no record stands further in.
constexpr std::int64_t furthestRecord = std::numeric_limits<std::int32_t>::max();

// No larger than the file needs.
platform::HeapBlock acquireSearchBlock(std::int64_t fileLength)
{
    // A 1000-byte file asks for 1000 bytes, an empty one for 256, and one over 1 MiB for 1 MiB.
    const auto wanted = static_cast<std::size_t>(
        std::clamp<std::int64_t>(fileLength, smallestSearchBlock, largestSearchBlock));
    for (std::size_t size = wanted; size >= smallestSearchBlock; size /= 2) {
        platform::HeapBlock block = platform::HeapBlock::take(size);
        if (block)
            return block;
    }
    return {};
}

bool readBlockAt(FileHandle file, std::int64_t offset, unsigned char* block, std::size_t length)
{
    platform::FileServices& files = fileServices();
    if (files.seek(file, offset, platform::SeekOrigin::start) != offset)
        return false;
    // A read may give less than asked, so it is repeated. Getting nothing is a failure, as the
    // range was within the file's length when that was taken.
    for (std::size_t got = 0; got < length;) {
        const long moved = files.read(file, block + got, length - got);
        if (moved <= 0)
            return false;
        got += static_cast<std::size_t>(moved);
    }
    return true;
}

// A name of 1 to 13 bytes with its zero, and a size: what a writer could have made.
bool looksLikeEntry(const AlbumEntry& entry)
{
    // A zeroed header at offset 0 has entryOffset 0 and so stands at its own place; the empty name
    // is what rules it out.
    const auto& name = entry.fileName;
    return entry.dataSize >= 0 && name[0] != 0 && std::find(name.begin(), name.end(), 0) != name.end();
}

std::int64_t photoEnd(const AlbumEntry& entry)
{
    // Added in 64 bits, since offset and size can each be near the signed 32-bit limit.
    return std::int64_t{entry.entryOffset} + static_cast<std::int64_t>(recordSize) + entry.dataSize;
}

class Salvage {
public:
    Salvage(FileHandle file, std::int64_t length, platform::FolderHandle folder)
        : file_(file), length_(length), folder_(folder)
    {
    }

    SalvageFind recover(const AlbumEntry& entry)
    {
        SalvageFind find{entry, entry.name(), StoreFault::none};
        if (!isPlainFileName(find.savedAs)) {
            find.fault = StoreFault::storedNameRefused;
        } else if (photoEnd(entry) > length_) {
            // Tested before extraction, so no output is begun for a photo whose end is missing. A
            // photo that ends exactly at the file's end passes.
            find.fault = StoreFault::cutShort;
        } else {
            find.savedAs = names_.freeName(find.savedAs);
            find.fault = extractPhotoAs(file_, entry, find.savedAs, folder_);
            // A name is taken only after success, so a damaged photo does not push a later good
            // one of the same name to a ~N name.
            if (find.fault == StoreFault::none)
                names_.take(find.savedAs);
        }
        return find;
    }

private:
    FileHandle file_;
    std::int64_t length_;
    platform::FolderHandle folder_;
    SalvageNames names_;
};

}  // namespace

SalvageResult salvagePhotos(FileHandle file, platform::FolderHandle folder, const SalvageReport& report)
{
    SalvageResult result;
    const std::optional<platform::FileStatus> status = fileServices().statusOf(file);
    // readAlbumMagic reads from the current position, so the file must be at its start. Its answer
    // is only reported and does not stop the search.
    if (!status || fileServices().seek(file, 0, platform::SeekOrigin::start) != 0) {
        result.fault = StoreFault::readFailed;
        return result;
    }
    result.hasMagic = readAlbumMagic(file);
    const platform::HeapBlock block = acquireSearchBlock(status->size);
    if (!block) {
        result.fault = StoreFault::noMemory;
        return result;
    }

    Salvage salvage(file, status->size, folder);
    // Below 128 bytes this is negative, for example -28 for a 100-byte file, and the loop finds
    // nothing without any fault.
    const std::int64_t lastRecord = std::min(status->size - static_cast<std::int64_t>(recordSize), furthestRecord);
    for (std::int64_t start = 0; start <= lastRecord;) {
        const auto length = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(block.size()), lastRecord - start + recordSize));
        if (!readBlockAt(file, start, block.data(), length)) {
            result.fault = StoreFault::readFailed;
            return result;
        }
        // Every position with a whole record in the block is a window: 1048576 bytes give 1048449.
        // The next block starts right after the last window, so neighbours overlap by 127 bytes
        // and a record across the border is still seen whole.
        const std::size_t windows = length - recordSize + 1;
        std::int64_t next = start + static_cast<std::int64_t>(windows);
        for (std::size_t at = 0;
             (at = findSelfPlacedRecord(block.data(), at, windows, static_cast<std::uint32_t>(start))) < windows;) {
            RecordBytes record;
            std::memcpy(record.data(), block.data() + at, recordSize);
            const AlbumEntry entry = decodeEntry(record);
            if (!looksLikeEntry(entry)) {
                ++at;
                continue;
            }
            const SalvageFind find = salvage.recover(entry);
            ++result.found;
            report(find);
            // The size of a failed entry may itself be wrong, so the search steps one byte and can
            // still find good photos within its supposed length.
            if (find.fault != StoreFault::none) {
                ++at;
                continue;
            }
            ++result.recovered;
            // The photo's bytes are its own: the search goes on after them.
            const std::int64_t end = photoEnd(entry);
            // A photo that ends beyond this block's windows sets where the next block starts.
            // Otherwise the search resumes in this block: with start 0, a photo ending at 1256
            // continues at 1256.
            if (end >= next) {
                next = end;
                break;
            }
            at = static_cast<std::size_t>(end - start);
        }
        start = next;
    }
    return result;
}

}  // namespace kestrova::album
