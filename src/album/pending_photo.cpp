#include "album/pending_photo.h"

#include "album/kept_attributes.h"
#include "album/name_placement.h"

namespace kestrova::album {

using platform::FileHandle;
using platform::FileStatus;
using platform::fileServices;
using platform::FolderHandle;
using platform::RenameOutcome;

namespace {

FileHandle createPending(FolderHandle folder, std::string& temporary)
{
    platform::FileServices& files = fileServices();
    const FileHandle unnamed = files.createUnnamedAt(folder);
    if (unnamed >= 0)
        return unnamed;
    // The hidden temporary is its owner's alone; a photo gets what any new file gets.
    const FileHandle hidden = files.createTemporaryAt(folder, temporary);
    if (hidden >= 0)
        files.setPermissions(hidden, platform::newFilePermissions());
    return hidden;
}

// The file of that name may be replaced: a regular file, not read-only (a
// read-only file stays the user's, as it always did), and not the album
// being read, under this name or another (a hard link). A link is never
// followed nor replaced.
bool mayBeReplaced(FileHandle album, const FileStatus& named)
{
    if (named.kind != platform::FileKind::regular || named.readOnly())
        return false;
    const std::optional<FileStatus> albumStatus = fileServices().statusOf(album);
    return albumStatus && albumStatus->identity != named.identity;
}

}  // namespace

PendingPhoto::PendingPhoto(FolderHandle folder) : folder_(folder) {}

StoreFault PendingPhoto::open()
{
    if (!output_.isOpen())
        output_ = platform::FileHolder(createPending(folder_, temporary_));
    return output_.isOpen() ? StoreFault() : failedCall(StoreFault::cannotOpen);
}

PendingPhoto::~PendingPhoto()
{
    output_.reset();
    if (!temporary_.empty())
        fileServices().removeAt(folder_, temporary_);
}

LaterFlush PendingPhoto::laterFlush(const std::string& name) const
{
    const std::optional<FileStatus> named = fileServices().statusAt(folder_, name, false);
    return named && named->kind == platform::FileKind::regular ? LaterFlush::follows : LaterFlush::none;
}

std::optional<StoreFault> PendingPhoto::publishIfFree(const std::string& name)
{
    platform::FileServices& files = fileServices();
    const RenameOutcome outcome =
        temporary_.empty() ? files.nameUnnamedAt(output_.get(), folder_, name) : files.renameIfFreeAt(folder_, temporary_, name);
    switch (outcome) {
    case RenameOutcome::renamed: {
        temporary_.clear();
        if (output_.reset() == 0)
            return StoreFault::none;
        const StoreFault closing = failedCall(StoreFault::writeFailed);
        files.removeAt(folder_, name);
        return closing;
    }
    case RenameOutcome::failed:
        return failedCall(StoreFault::publishFailed);
    case RenameOutcome::nameTaken:
        break;
    }
    return std::nullopt;
}

StoreFault PendingPhoto::publish(FileHandle album, const std::string& name)
{
    if (const std::optional<StoreFault> named = publishIfFree(name))
        return *named;
    platform::FileServices& files = fileServices();
    const std::optional<FileStatus> named = files.statusAt(folder_, name, false);
    if (!named)
        return failedCall(StoreFault::publishFailed);
    if (!mayBeReplaced(album, *named))
        return StoreFault::nameHeld;
    return replace(name, *named);
}

// Through a hidden name, so that the old file goes only when the new one
// takes its place in one step; the photo keeps what the old file had (its
// permissions, owner and group, or it does not replace it), and it is on the
// disk (fdatasync) before it takes the name, so a power cut leaves one or
// the other.
StoreFault PendingPhoto::replace(const std::string& name, const FileStatus& replaced)
{
    platform::FileServices& files = fileServices();
    if (const StoreFault kept = keepAttributesOf(output_.get(), replaced); kept != StoreFault::none)
        return kept;
    if (files.flushData(output_.get()) != 0)
        return failedCall(StoreFault::writeFailed);
    if (temporary_.empty() && files.nameUnnamedTemporaryAt(output_.get(), folder_, temporary_) != 0) {
        temporary_.clear();
        return failedCall(StoreFault::publishFailed);
    }
    if (output_.reset() != 0)
        return failedCall(StoreFault::writeFailed);
    const StoreFault placed = placeUnderName(folder_, temporary_, name);
    if (placed == StoreFault::notRegularFile)
        return StoreFault::nameHeld;
    if (placed == StoreFault::none)
        temporary_.clear();
    return placed;
}

}  // namespace kestrova::album
