/*
 * Walks the entries by one index, turn_: each extractNext handles one photo and hands back its
 * fault, and the caller repeats until next() equals count().
 */
#include "album/photo_extraction.h"

#include "album/album_reader.h"

namespace kestrova::album {

PhotoExtraction::PhotoExtraction(platform::FileHandle album, std::vector<AlbumEntry> entries,
                                 platform::FolderHandle folder, AfterFault afterFault)
    : album_(album), entries_(std::move(entries)), folder_(folder), afterFault_(afterFault)
{
}

StoreFault PhotoExtraction::extractNext(const CopyProgress& progress)
{
    // The index is not checked here, so next() must be below count().
    const StoreFault fault = extractPhoto(album_, entries_[turn_], folder_, progress);
    // A fault that stops the run leaves no next turn.
    const bool stops = fault != StoreFault::none && afterFault_ == AfterFault::stop;
    turn_ = stops ? entries_.size() : turn_ + 1;
    return fault;
}

}  // namespace kestrova::album
