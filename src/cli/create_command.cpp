#include "album/album_draft.h"
#include "album/album_writer.h"
#include "cli/command_table.h"
#include "cli/fault_text.h"
#include "cli/messages.h"

namespace kestrova::cli {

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
    for (const std::string& photo : photoPaths) {
        const album::StoreFault fault = album::appendPhoto(draft.album, photo);
        if (fault == album::StoreFault::none)
            continue;
        album::discardAlbumDraft(draft);
        reportProblem("cannot add " + quotedName(photo) + ": " + photoRefusal(fault) + "; " + quotedName(albumPath) +
                      " is unchanged");
        return ExitStatus::photoFailed;
    }
    if (const album::StoreFault fault = album::finishAlbumDraft(draft); fault != album::StoreFault::none) {
        reportProblem("cannot put the new album in place as " + quotedName(albumPath) +
                      (fault == album::StoreFault::notRegularFile ? ": something not a regular file took its name"
                                                                 : systemReason(fault)));
        return ExitStatus::cannotOpen;
    }
    return ExitStatus::success;
}

}  // namespace kestrova::cli
