#pragma once
// A new album written under a hidden name beside its final one, which it
// takes only when it is complete: an older album of that name survives a
// build that fails or is interrupted, and a power cut leaves the old album
// or the new one whole.
#include <optional>
#include <string>

#include "album/photo_copy.h"
#include "album/store_fault.h"
#include "platform/file_services.h"

namespace kestrova::album {

struct AlbumDraft {
    platform::FileHandle album = -1;  // open for reading and writing, as createAlbum gives it
    platform::FileHolder folder;      // the folder the album goes into, opened once
    std::string temporaryName;        // both names within that folder
    std::string finalName;
    // The regular file the album is to replace, whose permissions, owner and
    // group it takes; empty for a new name.
    std::optional<platform::FileStatus> replaced;
};

struct DraftStart {
    std::optional<AlbumDraft> draft;
    StoreFault fault = StoreFault::none;
    // With notRegularFile: what holds the name (a link that leads nowhere is
    // a symbolicLink).
    platform::FileKind kind = platform::FileKind::unknown;
};

// A draft holding only the header. finalPath may name nothing yet, a regular
// file, or a link that leads to an album (the draft then goes beside the
// album the link leads to, which it replaces; the link stays). A link is
// followed only to a file that already is an album (linkNotToAlbum else) and,
// in a sticky folder anyone may write to, only when it is the user's or the
// folder owner's (untrustedLink else). Anything else is refused before
// anything is written: readOnly, notRegularFile (with its kind), lookupFailed
// when what has the name cannot be looked at, attributesNotKept when the
// album it would replace cannot keep its owner, group or permissions, or
// cannotOpen when the folder cannot be opened or refuses the draft.
DraftStart startAlbumDraft(const std::string& finalPath);

// Copies one photo onto the end of the draft's album, as appendPhoto does,
// telling progress the bytes copied.
// The bytes of a draft that replaces an album start for the disk as they
// are copied, so that the flush before it takes the name finds little left.
StoreFault appendPhoto(AlbumDraft& draft, const std::string& photoPath, const CopyProgress& progress = {});

// Closes the draft and puts it in its final name's place; where it replaces
// an album, its bytes are on the disk first and the folder after. none, or a
// fault with the draft removed and whatever had the name left as it was.
StoreFault finishAlbumDraft(AlbumDraft& draft);

// Closes and removes the draft.
void discardAlbumDraft(AlbumDraft& draft);

}  // namespace kestrova::album
