#pragma once
// Why an album store operation did not do what was asked. The store only
// tells; its callers word the messages (or keep the classic ones).
#include "platform/file_services.h"

namespace kestrova::album {

struct StoreFault {
    enum Kind {
        none,
        notFound,          // nothing has the name
        cannotOpen,        // the file or its folder cannot be opened or created
        notRegularFile,    // a folder, a pipe, a device, a socket, or a link that leads nowhere
        readOnly,          // a read-only file, kept as the user's
        nameTooLong,       // a photo's plain name does not fit an entry (13 characters)
        nameNotStorable,   // a photo's name could never be given back as a file
        albumFull,         // the album already holds the most photos a reader can
        sizeLimit,         // the album would reach 2 GiB, past its signed offsets
        noMemory,
        readFailed,        // a read failed, or a photo ended before its length
        writeFailed,       // a write failed (a full disk)
        notAnAlbum,        // no album magic
        cutShort,          // the album's header, an entry or (in a salvage) a photo is cut short
        tooManyEntries,    // the header counts more photos than a directory holds (or memory is short)
        entryMismatch,     // the entry at its own offset is not the directory's copy
        checksumMismatch,  // the photo's length or checksum does not hold
        storedNameRefused, // the stored name is not a plain file name
        nameHeld,          // what has the photo's name is kept: a folder, a read-only file,
                           // something not a regular file, or the album being read
        publishFailed,     // the finished file could not be put under its name
        lookupFailed,      // what has the name cannot be looked at (not "nothing there")
        linkNotToAlbum,    // a link at the album's name leads to a file that is not an album
        untrustedLink,     // a link at the album's name, in a sticky folder anyone may write
                           // to, belongs to neither the user nor the folder's owner
        attributesNotKept, // the file replacing another cannot take its owner, group or
                           // permissions, so the other stays
    };

    Kind kind = none;
    // The system's reason, where a call of the file services failed; 0 else.
    platform::SystemError systemError = 0;

    constexpr StoreFault(Kind faultKind = none, platform::SystemError error = 0)
        : kind(faultKind), systemError(error)
    {
    }
    // Faults compare, and switch, by their kind alone.
    constexpr operator Kind() const { return kind; }
};

// A fault of this kind for the call of the file services that just failed,
// with the reason it left in errno.
StoreFault failedCall(StoreFault::Kind kind);

}  // namespace kestrova::album
