#include "album/album_draft.h"

#include "album/album_format.h"
#include "album/album_reader.h"
#include "album/album_writer.h"
#include "album/kept_attributes.h"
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

// A look-up that failed found nothing there only where the system says so;
// any other failure (no right to look, an I/O error) must not be taken for
// a free name, or an album there would be replaced without its permissions,
// owner or flush.
StoreFault failedLookup()
{
    const StoreFault lookup = failedCall(StoreFault::lookupFailed);
    return platform::nothingNamed(lookup.systemError) ? StoreFault(StoreFault::notFound) : lookup;
}

// Whether a link in folder may be followed by this user: in a folder anyone
// may write to but only owners may delete from (sticky, as /tmp), anyone
// could have put it there, so only a link of the user's own or of the
// folder's owner is, as the kernel's protected_symlinks rule has it.
StoreFault linkTrusted(platform::FolderHandle folder, const FileStatus& link)
{
    const std::optional<FileStatus> holder = fileServices().statusOf(folder);
    if (!holder)
        return failedCall(StoreFault::lookupFailed);
    if (holder->sharedSticky() && link.owner != platform::effectiveUser() && link.owner != holder->owner)
        return StoreFault::untrustedLink;
    return StoreFault::none;
}

// Whether the regular file the draft is to replace is still target and
// already an album: a link at the album's name is followed to nothing else,
// so that no link can make a build replace some other file with an album.
StoreFault leadsToAlbum(const AlbumDraft& draft, const FileStatus& target)
{
    platform::FileServices& files = fileServices();
    const FileHolder file(files.openReadOnlyAt(draft.folder.get(), draft.finalName));
    if (!file.isOpen())
        return failedCall(StoreFault::lookupFailed);
    const std::optional<FileStatus> opened = files.statusOf(file.get());
    if (!opened || opened->identity != target.identity)
        return StoreFault::cannotOpen;
    return readAlbumMagic(file.get()) ? StoreFault::none : StoreFault::linkNotToAlbum;
}

// The draft goes beside the album the link at its name leads to, which it
// replaces; the link stays. target: what the link leads to, when anything.
StoreFault followLink(const FileStatus& link, AlbumDraft& draft, std::optional<FileStatus>& target)
{
    platform::FileServices& files = fileServices();
    if (const StoreFault trusted = linkTrusted(draft.folder.get(), link); trusted != StoreFault::none)
        return trusted;
    target = files.statusAt(draft.folder.get(), draft.finalName, true);
    if (!target) {
        const StoreFault lookup = failedLookup();
        return lookup == StoreFault::notFound ? StoreFault() : lookup;  // a link that leads nowhere
    }
    if (target->kind != FileKind::regular)
        return StoreFault::none;
    const std::optional<platform::LinkEnd> end = files.followLinksAt(draft.folder.get(), draft.finalName);
    if (!end)
        return failedCall(StoreFault::lookupFailed);
    draft.folder = FileHolder(end->folder);
    draft.finalName = end->name;
    // The file the link led to must still be the one found there.
    const std::optional<FileStatus> found = files.statusAt(draft.folder.get(), draft.finalName, false);
    if (!found || found->kind != FileKind::regular || found->identity != target->identity)
        return StoreFault::cannotOpen;
    return leadsToAlbum(draft, *target);
}

// Where the album is to go: the folder and name of the regular file that
// finalPath stands for (through a link, the album it leads to), with that
// file's status when there is one. A fault when it may not go there.
StoreFault placeDraft(const std::string& finalPath, AlbumDraft& draft, FileKind& kind)
{
    platform::FileServices& files = fileServices();
    const platform::PathParts place = platform::splitPath(finalPath);
    if (place.name.empty()) {
        kind = FileKind::folder;
        return StoreFault::notRegularFile;
    }
    draft.folder = FileHolder(files.openFolder(place.folder));
    if (!draft.folder.isOpen())
        return failedCall(StoreFault::cannotOpen);
    draft.finalName = place.name;

    const std::optional<FileStatus> named = files.statusAt(draft.folder.get(), place.name, false);
    if (!named) {
        const StoreFault lookup = failedLookup();
        return lookup == StoreFault::notFound ? StoreFault() : lookup;  // none: a new name
    }
    std::optional<FileStatus> target = named;
    if (named->kind == FileKind::symbolicLink) {
        if (const StoreFault followed = followLink(*named, draft, target); followed != StoreFault::none)
            return followed;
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
    // those of the album it replaces, which it does not replace without
    // them, or those of any new file.
    if (draft.replaced) {
        if (const StoreFault kept = keepAttributesOf(draft.album, *draft.replaced); kept != StoreFault::none) {
            discardAlbumDraft(draft);
            return refused(kept);
        }
    } else {
        files.setPermissions(draft.album, platform::newFilePermissions());
    }
    if (!writeNewAlbumHeader(draft.album)) {
        const StoreFault fault = failedCall(StoreFault::writeFailed);
        discardAlbumDraft(draft);
        return refused(fault);
    }
    DraftStart start;
    start.draft = std::move(draft);
    return start;
}

StoreFault appendPhoto(AlbumDraft& draft, const std::string& photoPath, const CopyProgress& progress)
{
    return appendPhoto(draft.album, photoPath, progress, draft.replaced ? LaterFlush::follows : LaterFlush::none);
}

StoreFault finishAlbumDraft(AlbumDraft& draft)
{
    platform::FileServices& files = fileServices();
    // An album that has this name must never be lost to a power cut: the new
    // one is on the disk (fdatasync) before it takes the name. A new name has
    // nothing to lose.
    const bool replacing = draft.replaced || files.statusAt(draft.folder.get(), draft.finalName, false) ||
                           failedLookup() != StoreFault::notFound;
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
