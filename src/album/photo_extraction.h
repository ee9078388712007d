#pragma once
// Extracts chosen photos of an album into one folder, in their order, each
// as extractPhoto does. Where the file services and the heap may be called
// from several threads, helper threads read, check and write the next few
// small photos ahead, each into a file with no name, and give the names
// strictly in order: a photo is named only once every photo before it is
// named or found faulty, and where a fault stops the run, nothing after the
// faulty photo is named at all. A larger photo is copied at its turn, on
// the caller's thread, and so is the replacement of an older file (helpers
// give only free names). Once a photo cannot be written ahead (no file
// without a name, no room), none is: those written ahead give their room
// back. So what ends up under which name, on a disk that fills up too, is
// as if one photo were done at a time. With one processor, or a layer that
// is not for threads, each photo is done at its turn on the caller's thread
// alone.
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "album/album_format.h"
#include "album/store_fault.h"
#include "platform/file_services.h"
#include "platform/heap.h"

namespace kestrova::album {

// What a photo that cannot be extracted does to those after it.
enum class AfterFault { stop, goOn };

class PhotoExtraction {
public:
    // Helpers start writing at once, but no photo is named before the
    // first turn. The album stays open and the folder stays the caller's
    // while this lives.
    PhotoExtraction(platform::FileHandle album, std::vector<AlbumEntry> entries, platform::FolderHandle folder,
                    AfterFault afterFault);
    // Stops the helpers; what they wrote ahead and never named is removed.
    ~PhotoExtraction();
    PhotoExtraction(const PhotoExtraction&) = delete;
    PhotoExtraction& operator=(const PhotoExtraction&) = delete;

    std::size_t count() const { return entries_.size(); }
    const AlbumEntry& entry(std::size_t index) const { return entries_[index]; }
    // The index of the photo whose turn is next; count() when all had
    // theirs, or a fault stopped the run.
    std::size_t next() const { return turn_; }

    // The photo whose turn it is, once it is named (none) or why it is not,
    // as extractPhoto says; then the turn moves on.
    StoreFault extractNext();

private:
    struct Slot;
    using Guard = std::unique_lock<std::mutex>;

    // Who gives names: the caller may replace a file, a helper only names.
    enum class Namer { caller, helper };

    void help(const platform::HeapBlock& buffer);
    bool mayClaim() const;
    void writeAhead(Guard& guard, const platform::HeapBlock& buffer, Namer namer);
    void nameWritten(Guard& guard, Namer namer);
    void releaseWrittenAhead(Guard& guard, std::size_t index);

    platform::FileHandle album_;
    std::vector<AlbumEntry> entries_;
    platform::FolderHandle folder_;
    AfterFault afterFault_;
    std::unique_ptr<Slot[]> slots_;  // one a photo
    std::size_t window_ = 1;         // photos past the last one named that may be taken
    std::size_t wakeRoom_ = 1;       // the room ahead that wakes the helpers
    // One a thread, taken before any helper starts: the caller's (the
    // first) for the photos it writes ahead, then one for each helper.
    std::vector<platform::HeapBlock> buffers_;

    // All below is the lock's.
    std::mutex lock_;
    std::condition_variable workAhead_;  // helpers wait here: for room ahead, or a stop
    std::condition_variable settled_;    // the caller waits here: for its photo
    std::size_t turn_ = 0;               // changed by the caller alone
    std::size_t claimed_ = 0;            // the first photo no thread has taken yet
    std::size_t named_ = 0;              // the first photo not settled yet
    bool namesGiven_ = false;            // from the first turn on
    bool naming_ = false;                // a thread is giving names
    std::size_t writing_ = 0;            // photos being written ahead just now
    bool aheadStopped_ = false;          // a photo could not be written ahead: no more are
    bool stopped_ = false;               // a fault stopped the run, or the end came
    std::vector<std::thread> helpers_;
};

}  // namespace kestrova::album
