#include <filesystem>

#include "album/album_draft.h"
#include "album/album_writer.h"
#include "cli/commands.h"
#include "cli/messages.h"
#include "cli/photo_diagnosis.h"

namespace kestrova::cli {

ExitStatus runCreate(const std::string& albumPath, const std::vector<std::string>& photoPaths)
{
    std::optional<album::AlbumDraft> draft = album::startAlbumDraft(albumPath);
    if (!draft) {
        reportProblem("cannot create " + quotedName(albumPath) + ": its folder is missing or refuses new files");
        return ExitStatus::cannotOpen;
    }
    for (std::size_t index = 0; index < photoPaths.size(); ++index) {
        if (album::appendPhoto(draft->album, photoPaths[index]) == 1)
            continue;
        std::error_code ignored;
        const auto draftLength = static_cast<std::int64_t>(std::filesystem::file_size(draft->temporaryPath, ignored));
        const std::string reason = whyPhotoWasRefused(photoPaths[index], draftLength, index);
        album::discardAlbumDraft(*draft);
        reportProblem("cannot add " + quotedName(photoPaths[index]) + ": " + reason + "; " + quotedName(albumPath) +
                      " is unchanged");
        return ExitStatus::photoFailed;
    }
    if (album::finishAlbumDraft(*draft) != 1) {
        reportProblem("cannot put the new album in place as " + quotedName(albumPath));
        return ExitStatus::cannotOpen;
    }
    return ExitStatus::success;
}

}  // namespace kestrova::cli
