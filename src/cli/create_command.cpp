/*
 * Builds a new album from a list of photo files, all or nothing. A draft is started for the
 * album's path, the photos are appended in the order given, and finishing the draft puts the album
 * in place under its name. The first photo refused discards the draft and ends the command. The
 * sizes looked up beforehand serve the progress line alone and have no say in what is added.
 */
#include <numeric>

#include "album/album_draft.h"
#include "cli/command_table.h"
#include "cli/fault_text.h"
#include "cli/messages.h"
#include "cli/progress_report.h"
#include "platform/path_parts.h"

namespace kestrova::cli {
namespace {

// What each photo holds, for the progress line; one that cannot be looked
// at counts nothing (adding it says why).
std::vector<std::int64_t> photoSizes(const std::vector<std::string>& photoPaths)
{
    std::vector<std::int64_t> sizes;
    sizes.reserve(photoPaths.size());
    for (const std::string& photo : photoPaths) {
        const platform::PathParts parts = platform::splitPath(photo);
        const std::optional<platform::FolderEntry> entry = platform::fileServices().folderEntry(parts.folder, parts.name);
        // A zero is pushed rather than the photo skipped, so that sizes[i] still belongs to
        // photoPaths[i].
        sizes.push_back(entry && entry->kind == platform::FileKind::regular ? entry->size : 0);
    }
    return sizes;
}

}  // namespace

ExitStatus runCreate(const Invocation& invocation)
{
    const std::string& albumPath = invocation.album;
    const std::vector<std::string>& photoPaths = invocation.photos;
    album::DraftStart start = album::startAlbumDraft(albumPath);
    if (!start.draft) {
        reportProblem("cannot create " + quotedName(albumPath) + ": " + albumRefusal(start.fault, start.kind));
        return ExitStatus::cannotOpen;
    }
    album::AlbumDraft& draft = *start.draft;
    ProgressReport progress(invocation.progress, "added");
    // Looked at only for a line that is shown.
    const std::vector<std::int64_t> sizes = progress.shown() ? photoSizes(photoPaths) : std::vector<std::int64_t>{};
    // reduce sums in the element type, 64 bits here, and gives 0 for the empty vector left when no
    // line is shown.
    progress.setAll(static_cast<std::int64_t>(photoPaths.size()), std::reduce(sizes.begin(), sizes.end()));
    for (std::size_t i = 0; i < photoPaths.size(); ++i) {
        const std::string& photo = photoPaths[i];
        const album::StoreFault fault = album::appendPhoto(draft, photo, progress.photoProgress());
        if (fault == album::StoreFault::none) {
            progress.photoDone(sizes.empty() ? 0 : sizes[i]);
            continue;
        }
        // Dropped before the message goes out, which tells the user that the album is unchanged.
        album::discardAlbumDraft(draft);
        progress.reportProblem("cannot add " + quotedName(photo) + ": " + photoRefusal(fault) + "; " +
                               quotedName(albumPath) + " is unchanged");
        return ExitStatus::photoFailed;
    }
    // A failure here is the album's and not a photo's, hence cannotOpen where the loop returns
    // photoFailed.
    if (const album::StoreFault fault = album::finishAlbumDraft(draft); fault != album::StoreFault::none) {
        progress.reportProblem("cannot put the new album in place as " + quotedName(albumPath) +
                               (fault == album::StoreFault::notRegularFile ? ": something not a regular file took its name"
                                                                           : systemReason(fault)));
        return ExitStatus::cannotOpen;
    }
    return ExitStatus::success;
}

}  // namespace kestrova::cli
