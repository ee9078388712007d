#include "album/album_salvage.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "album/album_reader.h"
#include "album/range_sums.h"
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

// none, or readFailed: with the system's reason, or none where the file
// has ended early (it was cut meanwhile).
StoreFault readBlockAt(FileHandle file, std::int64_t offset, unsigned char* block, std::size_t length)
{
    const long got = fileServices().readAt(file, offset, block, length);
    if (got < 0)
        return failedCall(StoreFault::readFailed);
    return got == static_cast<long>(length) ? StoreFault::none : StoreFault::readFailed;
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

// What a candidate record is, from its own bytes and those it claims.
enum class Claim { damaged, sound, unreadable };

// So many names in a row held by something that is kept mean someone is
// making them as fast as they are tried.
constexpr int mostNamesTried = 64;

// How far the search has come, never told less than before: the running
// sums read ahead to check a photo, and the blocks searched, each move it.
// A photo being recovered, already read, tells it again where it is, so
// that a caller still hears from a long copy.
class SearchFront {
public:
    explicit SearchFront(const CopyProgress& searched) : searched_(searched) {}

    bool told() const { return searched_.copied != nullptr; }

    void reach(std::int64_t offset)
    {
        front_ = std::max(front_, offset);
        searched_.tell(front_);
    }

    // For the running sums, which tell the offsets they have read to.
    CopyProgress asProgress()
    {
        if (!told())
            return {};
        return {[](void* front, std::int64_t offset) { static_cast<SearchFront*>(front)->reach(offset); }, this};
    }

private:
    const CopyProgress& searched_;
    std::int64_t front_ = 0;
};

// The bytes of a photo being recovered, told as offsets in the file.
struct RecoveryFront {
    SearchFront* front;
    std::int64_t photoStart;

    CopyProgress asProgress()
    {
        if (!front->told())
            return {};
        return {[](void* recovery, std::int64_t bytes) {
                    const auto* self = static_cast<RecoveryFront*>(recovery);
                    self->front->reach(self->photoStart + bytes);
                },
                this};
    }
};

class Salvage {
public:
    Salvage(FileHandle file, std::int64_t length, platform::FolderHandle folder, RangeSums sums, SearchFront& front)
        : file_(file), length_(length), folder_(folder), sums_(std::move(sums)), front_(front)
    {
    }

    // Length and checksum, before anything is written: a hostile file's
    // many candidates cost a sum each, never a file.
    StoreFault readFault() const { return sums_.readFault(); }

    Claim check(const AlbumEntry& entry, SalvageFind& find)
    {
        if (photoEnd(entry) > length_) {
            find.fault = StoreFault::cutShort;
            return Claim::damaged;
        }
        const std::int64_t dataStart = std::int64_t{entry.entryOffset} + static_cast<std::int64_t>(recordSize);
        const std::optional<std::uint32_t> sum = sums_.sumOf(dataStart, photoEnd(entry));
        if (!sum)
            return Claim::unreadable;
        if (*sum != entry.checksum) {
            find.fault = StoreFault::checksumMismatch;
            return Claim::damaged;
        }
        return Claim::sound;
    }

    // A sound photo out under its stored name, or the next free NAME~N
    // where that name is a photo's of this salvage or something kept (a
    // folder, a link, a read-only file) has it.
    void recover(SalvageFind& find)
    {
        const std::string stored = find.savedAs;
        RecoveryFront recovery{&front_, std::int64_t{find.entry.entryOffset} + static_cast<std::int64_t>(recordSize)};
        const CopyProgress copied = recovery.asProgress();
        for (int tried = 0; tried < mostNamesTried; ++tried) {
            find.savedAs = names_.freeName(stored);
            find.fault = heldByWhatIsKept(find.savedAs) ? StoreFault(StoreFault::nameHeld)
                                                         : extractPhotoAs(file_, find.entry, find.savedAs, folder_, copied);
            if (find.fault != StoreFault::nameHeld)
                break;
            names_.take(find.savedAs);
        }
        if (find.fault == StoreFault::none)
            names_.take(find.savedAs);
    }

private:
    // Asked first so that a held name costs no copy; extraction asks again
    // as it names the photo, which is what counts.
    bool heldByWhatIsKept(const std::string& name) const
    {
        const std::optional<platform::FileStatus> status = fileServices().statusAt(folder_, name, false);
        return status && (status->kind != platform::FileKind::regular || status->readOnly());
    }

    FileHandle file_;
    std::int64_t length_;
    platform::FolderHandle folder_;
    RangeSums sums_;
    SalvageNames names_;
    SearchFront& front_;
};

}  // namespace

SalvageResult salvagePhotos(FileHandle file, platform::FolderHandle folder, const SalvageReport& report,
                            const CopyProgress& searched)
{
    SalvageResult result;
    const std::optional<platform::FileStatus> status = fileServices().statusOf(file);
    if (!status) {
        result.fault = failedCall(StoreFault::readFailed);
        return result;
    }
    result.hasMagic = readAlbumMagic(file);
    const platform::HeapBlock block = acquireSearchBlock(status->size);
    SearchFront front(searched);
    std::optional<RangeSums> sums = RangeSums::over(file, status->size, front.asProgress());
    if (!block || !sums) {
        result.fault = StoreFault::noMemory;
        return result;
    }

    Salvage salvage(file, status->size, folder, std::move(*sums), front);
    const std::int64_t lastRecord = std::min(status->size - static_cast<std::int64_t>(recordSize), furthestRecord);
    for (std::int64_t start = 0; start <= lastRecord;) {
        const auto length = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(block.size()), lastRecord - start + recordSize));
        if (const StoreFault read = readBlockAt(file, start, block.data(), length); read != StoreFault::none) {
            result.fault = read;
            return result;
        }
        const std::size_t windows = length - recordSize + 1;
        std::int64_t next = start + static_cast<std::int64_t>(windows);
        for (std::size_t at = 0;
             (at = findSelfPlacedRecord(block.data(), at, windows, static_cast<std::uint32_t>(start))) < windows;) {
            RecordBytes record;
            std::memcpy(record.data(), block.data() + at, recordSize);
            SalvageFind find{decodeEntry(record), {}, StoreFault::none};
            if (!looksLikeEntry(find.entry)) {
                ++at;
                continue;
            }
            find.savedAs = find.entry.name();
            const Claim claim = salvage.check(find.entry, find);
            if (claim == Claim::unreadable) {
                result.fault = salvage.readFault();
                return result;
            }
            // A name that could never be a file is refused, sound or not.
            if (!isPlainFileName(find.savedAs))
                find.fault = StoreFault::storedNameRefused;
            else if (claim == Claim::sound)
                salvage.recover(find);
            ++result.found;
            report(find);
            if (find.fault == StoreFault::none)
                ++result.recovered;
            if (claim == Claim::damaged) {
                ++at;
                continue;
            }
            // A sound photo's bytes are its own, recovered or not: a record
            // among them is a photo's content, not a find.
            const std::int64_t end = photoEnd(find.entry);
            if (end >= next) {
                next = end;
                break;
            }
            at = static_cast<std::size_t>(end - start);
        }
        start = next;
        front.reach(start);
    }
    front.reach(status->size);
    return result;
}

}  // namespace kestrova::album
