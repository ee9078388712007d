#include "album/photo_extraction.h"

#include <algorithm>
#include <optional>

#include "album/pending_photo.h"
#include "album/photo_copy.h"
#include "album/photo_preparation.h"
#include "platform/helper_threads.h"

namespace kestrova::album {

namespace {

// Naming the photos, one at a time in their order, is what takes the time
// with more helpers than this.
constexpr unsigned mostHelpers = 3;

// One a processor besides the caller's: a helper that shares one only
// takes turns with whoever runs there.
std::size_t helpersWanted(std::size_t photos, std::size_t spareProcessors)
{
    if (photos < 2 || !platform::servicesServeThreads())
        return 0;
    return std::min<std::size_t>({spareProcessors, mostHelpers, photos - 1});
}

}  // namespace

struct PhotoExtraction::Slot {
    // open: no thread has it; taken: being written ahead; written: ready to
    // be named, or with the fault that keeps it from a name; leftToTurn: for
    // the caller to write at its turn; nameHeld: written, but something has
    // its name, which only the caller's thread replaces; settled: named, or
    // its fault final.
    enum class State { open, taken, written, leftToTurn, nameHeld, settled };
    State state = State::open;
    StoreFault fault = StoreFault::none;
    std::optional<PendingPhoto> photo;
};

PhotoExtraction::PhotoExtraction(platform::FileHandle album, std::vector<AlbumEntry> entries,
                                 platform::FolderHandle folder, AfterFault afterFault)
    : album_(album),
      entries_(std::move(entries)),
      folder_(folder),
      afterFault_(afterFault),
      slots_(new Slot[entries_.size()])
{
    const std::vector<int> spare = platform::spareProcessors();
    const std::size_t wanted = helpersWanted(entries_.size(), spare.size());
    std::size_t largest = 0;
    for (const AlbumEntry& entry : entries_)
        largest = std::max(largest, oneReadBuffer(entry));
    // A photo written ahead holds an open file and no memory: several for
    // each helper keep them busy while the caller is not asking yet, but
    // never so many that the files they hold could crowd out the caller's.
    const std::size_t window = std::min(8 * wanted + 1, platform::openFileLimit() / 8);
    if (wanted == 0 || largest == 0 || window <= wanted)
        return;
    window_ = window;
    buffers_.reserve(wanted + 1);
    for (std::size_t i = 0; i <= wanted; ++i)
        buffers_.push_back(acquireCopyBuffer(static_cast<std::int64_t>(largest)));
    wakeRoom_ = wanted + 1;
    helpers_.reserve(wanted);
    for (std::size_t i = 1; i <= wanted; ++i) {
        std::thread helper = platform::startHelperThread([this, i] { help(buffers_[i]); }, spare[i - 1]);
        if (!helper.joinable())
            break;
        helpers_.push_back(std::move(helper));
    }
}

PhotoExtraction::~PhotoExtraction()
{
    {
        const std::lock_guard guard(lock_);
        stopped_ = true;
    }
    workAhead_.notify_all();
    for (std::thread& helper : helpers_)
        helper.join();
    // The slots' pending photos go with them: closed, and never named.
}

bool PhotoExtraction::mayClaim() const
{
    return !stopped_ && !aheadStopped_ && claimed_ < entries_.size() && claimed_ < named_ + window_;
}

// A helper ends as soon as no photo is left for it, so that the end of the
// run does not wait for it to wake.
void PhotoExtraction::help(const platform::HeapBlock& buffer)
{
    Guard guard(lock_);
    const auto nothingLeft = [this] { return stopped_ || aheadStopped_ || claimed_ >= entries_.size(); };
    for (;;) {
        workAhead_.wait(guard, [&] { return mayClaim() || nothingLeft(); });
        if (!mayClaim())
            return;
        writeAhead(guard, buffer, Namer::helper);
    }
}

// Takes the next photo no thread has taken and writes it, the lock let go
// meanwhile; then names what is ready.
void PhotoExtraction::writeAhead(Guard& guard, const platform::HeapBlock& buffer, Namer namer)
{
    const std::size_t index = claimed_++;
    Slot& slot = slots_[index];
    slot.state = Slot::State::taken;
    ++writing_;
    guard.unlock();
    const AlbumEntry& entry = entries_[index];
    slot.photo.emplace(folder_, true);
    const std::optional<StoreFault> fault =
        preparePhoto(album_, entry, entry.name(), *slot.photo, PreparedWhen::ahead, &buffer);
    // No file to be had, or no room for the bytes, may be for want of what
    // the photos written ahead hold: the photo is left to its turn, and so
    // is every photo after it, as when they came out one at a time.
    const bool refused = fault == StoreFault::cannotOpen || fault == StoreFault::writeFailed;
    if (!fault || refused)
        slot.photo.reset();
    guard.lock();
    --writing_;
    aheadStopped_ = aheadStopped_ || refused;
    slot.state = fault && !refused ? Slot::State::written : Slot::State::leftToTurn;
    slot.fault = fault && !refused ? *fault : StoreFault::none;
    // The caller may be waiting for this photo, or for the last writing to end.
    if (index == turn_ || (aheadStopped_ && writing_ == 0))
        settled_.notify_one();
    nameWritten(guard, namer);
}

// Names the written photos that come next in order, one thread at a time;
// a photo left to its turn, one still being written, or (for a helper) one
// whose name something already has stops it there.
void PhotoExtraction::nameWritten(Guard& guard, Namer namer)
{
    if (naming_ || !namesGiven_)
        return;
    naming_ = true;
    const auto nameable = [&](Slot::State state) {
        return state == Slot::State::written || (namer == Namer::caller && state == Slot::State::nameHeld);
    };
    while (!stopped_ && named_ < claimed_ && nameable(slots_[named_].state)) {
        Slot& slot = slots_[named_];
        const AlbumEntry& entry = entries_[named_];
        guard.unlock();
        // A helper gives only a free name: replacing a file goes through a
        // hidden one, which the interrupt handlers must know of, and they
        // run on the caller's thread.
        std::optional<StoreFault> outcome = slot.fault;
        if (slot.fault == StoreFault::none)
            outcome = namer == Namer::caller ? slot.photo->publish(album_, entry.name())
                                             : slot.photo->publishIfFree(entry.name());
        if (outcome)
            slot.photo.reset();
        guard.lock();
        if (!outcome) {
            slot.state = Slot::State::nameHeld;
            if (named_ == turn_)
                settled_.notify_one();
            break;
        }
        slot.fault = *outcome;
        slot.state = Slot::State::settled;
        if (slot.fault != StoreFault::none && afterFault_ == AfterFault::stop)
            stopped_ = true;
        if (named_ == turn_)
            settled_.notify_one();
        ++named_;
        // Helpers that found no room sleep until there is room for a few:
        // one wake-up for several photos.
        if (named_ + window_ - claimed_ == wakeRoom_)
            workAhead_.notify_all();
    }
    naming_ = false;
}

// Once writing ahead has stopped: the photos written ahead of the one whose
// turn it is give back their room, and are written again at their turns.
void PhotoExtraction::releaseWrittenAhead(Guard& guard, std::size_t index)
{
    settled_.wait(guard, [this] { return writing_ == 0; });
    for (std::size_t later = index + 1; later < claimed_; ++later) {
        Slot& slot = slots_[later];
        if (slot.state != Slot::State::written)
            continue;
        slot.photo.reset();
        slot.state = Slot::State::leftToTurn;
        slot.fault = StoreFault::none;
    }
}

StoreFault PhotoExtraction::extractNext()
{
    const std::size_t index = turn_;
    Slot& slot = slots_[index];
    const AlbumEntry& entry = entries_[index];
    Guard guard(lock_);
    namesGiven_ = true;
    if (index == claimed_) {
        // No helper has come to it: its own turn does it.
        claimed_ = index + 1;
        slot.state = Slot::State::leftToTurn;
    }
    while (slot.state != Slot::State::settled) {
        if (slot.state == Slot::State::leftToTurn) {
            if (aheadStopped_)
                releaseWrittenAhead(guard, index);
            // Every photo before it is settled: the album's position is this thread's alone.
            guard.unlock();
            slot.photo.emplace(folder_);
            slot.fault = *preparePhoto(album_, entry, entry.name(), *slot.photo, PreparedWhen::atItsTurn);
            guard.lock();
            slot.state = Slot::State::written;
            nameWritten(guard, Namer::caller);
        } else if ((slot.state == Slot::State::written || slot.state == Slot::State::nameHeld) && !naming_) {
            nameWritten(guard, Namer::caller);
        } else if (!buffers_.empty() && mayClaim()) {
            // Rather than wait for a helper, write one of the next photos:
            // a thread woken costs more than a photo.
            writeAhead(guard, buffers_.front(), Namer::caller);
        } else {
            settled_.wait(guard);
        }
    }
    // A fault that stops the run leaves no next turn.
    const bool stops = slot.fault != StoreFault::none && afterFault_ == AfterFault::stop;
    turn_ = stops ? entries_.size() : index + 1;
    return slot.fault;
}

}  // namespace kestrova::album
