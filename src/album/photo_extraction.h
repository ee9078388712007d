#pragma once
// Extracts chosen photos of an album into one folder, in their order, one
// photo at a time, each as extractPhoto does: of two photos with one name
// the later stays, and a fault that stops the run leaves nothing after the
// faulty photo named.
#include <cstddef>
#include <vector>

#include "album/album_format.h"
#include "album/photo_copy.h"
#include "album/store_fault.h"
#include "platform/file_services.h"

namespace kestrova::album {

// What a photo that cannot be extracted does to those after it.
enum class AfterFault { stop, goOn };

class PhotoExtraction {
public:
    // The album stays open and the folder stays the caller's while this lives.
    PhotoExtraction(platform::FileHandle album, std::vector<AlbumEntry> entries, platform::FolderHandle folder,
                    AfterFault afterFault);

    std::size_t count() const { return entries_.size(); }
    const AlbumEntry& entry(std::size_t index) const { return entries_[index]; }
    // The index of the photo whose turn is next; count() when all had
    // theirs, or a fault stopped the run.
    std::size_t next() const { return turn_; }

    // Extracts the photo whose turn it is: none, or why not, as extractPhoto
    // says (progress told as it tells it); then the turn moves on.
    StoreFault extractNext(const CopyProgress& progress = {});

private:
    platform::FileHandle album_;
    std::vector<AlbumEntry> entries_;
    platform::FolderHandle folder_;
    AfterFault afterFault_;
    std::size_t turn_ = 0;
};

}  // namespace kestrova::album
