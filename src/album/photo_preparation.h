#pragma once
// The part of an extraction before the photo takes its name: read, checked,
// written into a pending file and stamped. At its turn any photo can be
// prepared; ahead of it, on a helper thread, only one that a single
// positioned read takes whole, into a file with no name: the album's file
// position and the interrupt handlers' temporaries stay the main thread's.
#include <optional>
#include <string>

#include "album/album_format.h"
#include "album/pending_photo.h"
#include "album/store_fault.h"
#include "platform/file_services.h"
#include "platform/heap.h"

namespace kestrova::album {

enum class PreparedWhen { atItsTurn, ahead };

// none when output holds the whole stamped photo, else why not. At its
// turn the photo takes a buffer of its own from the heap. Ahead, it goes
// through the given one (a thread that takes nothing from the heap per
// photo does not contend for it), output is to make only files with no
// name, and the result is empty when the photo is too large for the
// buffer and must wait for its turn.
std::optional<StoreFault> preparePhoto(platform::FileHandle album, const AlbumEntry& entry, const std::string& name,
                                       PendingPhoto& output, PreparedWhen when,
                                       const platform::HeapBlock* aheadBuffer = nullptr);

// The buffer a photo needs to be read in one call, entry and all; 0 for
// one too large to be prepared ahead of its turn at all.
std::size_t oneReadBuffer(const AlbumEntry& entry);

}  // namespace kestrova::album
