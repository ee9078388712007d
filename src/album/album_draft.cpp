#include "album/album_draft.h"

#include "album/album_format.h"
#include "album/album_reader.h"
#include "album/album_writer.h"
#include "album/name_placement.h"
#include "platform/path_parts.h"

namespace kestrova::album {

using platform::FileHolder;
using platform::FileKind;
using platform::FileStatus;
using platform::fileServices;

namespace {

DraftStart refused(StoreFault fault, FileKind kind = FileKind::unknown)
{
    DraftStart start;
    start.fault = fault;
    start.kind = kind;
    return start;
}

// Where the album is to go: the folder and name of the regular file that
// finalPath stands for (through a link, the file it leads to), with that
// file's status when there is one. A fault when it may not go there.
StoreFault placeDraft(const std::string& finalPath, AlbumDraft& draft, FileKind& kind)
{
    platform::FileServices& files = fileServices();
    platform::PathParts place = platform::splitPath(finalPath);
    if (place.name.empty()) {
        kind = FileKind::folder;
        return StoreFault::notRegularFile;
    }
    draft.folder = FileHolder(files.openFolder(place.folder));
    if (!draft.folder.isOpen())
        return failedCall(StoreFault::cannotOpen);
    draft.finalName = place.name;

    const std::optional<FileStatus> named = files.statusAt(draft.folder.get(), place.name, false);
    if (!named)
        return StoreFault::none;  // a new name
    std::optional<FileStatus> target = named;
    if (named->kind == FileKind::symbolicLink) {
        target = files.statusAt(draft.folder.get(), place.name, true);
        const std::optional<std::string> targetPath =
            target && target->kind == FileKind::regular ? files.resolvedPathAt(draft.folder.get(), place.name) : std::nullopt;
        if (targetPath) {
            place = platform::splitPath(*targetPath);
            draft.folder = FileHolder(files.openFolder(place.folder));
            draft.finalName = place.name;
            // The file the link led to must still be the one found there.
            const std::optional<FileStatus> found =
                draft.folder.isOpen() ? files.statusAt(draft.folder.get(), place.name, false) : std::nullopt;
            if (!found || found->kind != FileKind::regular || found->identity != target->identity)
                return StoreFault::cannotOpen;
        }
    }
    if (!target) {
        kind = FileKind::symbolicLink;  // a link that leads nowhere
        return StoreFault::notRegularFile;
    }
    if (target->kind != FileKind::regular) {
        kind = target->kind;
        return StoreFault::notRegularFile;
    }
    // A read-only album stays the user's, as it always did.
    if (target->readOnly())
        return StoreFault::readOnly;
    draft.replaced = target;
    return StoreFault::none;
}

}  // namespace

DraftStart startAlbumDraft(const std::string& finalPath)
{
    platform::FileServices& files = fileServices();
    AlbumDraft draft;
    FileKind kind = FileKind::unknown;
    if (const StoreFault fault = placeDraft(finalPath, draft, kind); fault != StoreFault::none)
        return refused(fault, kind);

    draft.album = files.createTemporaryAt(draft.folder.get(), draft.temporaryName);
    if (draft.album < 0)
        return refused(failedCall(StoreFault::cannotOpen));
    // The draft is its owner's alone until it has the permissions it keeps:
    // those of the album it replaces (owner and group first, since a change
    // of owner clears set-id bits), or those of any new file.
    if (draft.replaced)
        files.setOwner(draft.album, draft.replaced->owner, draft.replaced->group);
    files.setPermissions(draft.album, draft.replaced ? draft.replaced->permissions : platform::newFilePermissions());
    if (!writeNewAlbumHeader(draft.album)) {
        const StoreFault fault = failedCall(StoreFault::writeFailed);
        discardAlbumDraft(draft);
        return refused(fault);
    }
    DraftStart start;
    start.draft = std::move(draft);
    return start;
}

StoreFault finishAlbumDraft(AlbumDraft& draft)
{
    platform::FileServices& files = fileServices();
    // An album that has this name must never be lost to a power cut: the new
    // one is on the disk (fdatasync) before it takes the name. A new name has
    // nothing to lose.
    const bool replacing = draft.replaced || files.statusAt(draft.folder.get(), draft.finalName, false);
    if (replacing && files.flushData(draft.album) != 0) {
        const StoreFault fault = failedCall(StoreFault::writeFailed);
        discardAlbumDraft(draft);
        return fault;
    }
    const int closed = closeAlbum(draft.album);
    draft.album = -1;
    if (closed != 0) {
        const StoreFault fault = failedCall(StoreFault::writeFailed);
        discardAlbumDraft(draft);
        return fault;
    }
    // Only a regular file is ever replaced, even one put there meanwhile.
    const StoreFault placed = placeUnderName(draft.folder.get(), draft.temporaryName, draft.finalName);
    if (placed != StoreFault::none) {
        discardAlbumDraft(draft);
        return placed;
    }
    draft.temporaryName.clear();
    draft.folder.reset();
    return StoreFault::none;
}

void discardAlbumDraft(AlbumDraft& draft)
{
    if (draft.album >= 0)
        closeAlbum(draft.album);
    draft.album = -1;
    if (draft.folder.isOpen() && !draft.temporaryName.empty())
        fileServices().removeAt(draft.folder.get(), draft.temporaryName);
    draft.temporaryName.clear();
    draft.folder.reset();
}

}  // namespace kestrova::album
