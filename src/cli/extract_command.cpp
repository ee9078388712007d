#include <algorithm>

#include "album/album_reader.h"
#include "cli/album_session.h"
#include "cli/commands.h"
#include "cli/fault_text.h"
#include "cli/messages.h"

namespace kestrova::cli {
namespace {

// Each chosen name that no entry has is reported.
bool everyChosenPhotoIsThere(const AlbumSession& session, const std::string& albumPath,
                             const std::vector<std::string>& chosenPhotos)
{
    bool allThere = true;
    for (const std::string& name : chosenPhotos) {
        if (std::ranges::any_of(session.entries(), [&](const album::AlbumEntry& entry) { return isNamed(entry, name); }))
            continue;
        reportProblem(quotedName(name) + " is not in " + quotedName(albumPath));
        allThere = false;
    }
    return allThere;
}

bool isChosen(const album::AlbumEntry& entry, const std::vector<std::string>& chosenPhotos)
{
    return chosenPhotos.empty() ||
           std::ranges::any_of(chosenPhotos, [&](const std::string& name) { return isNamed(entry, name); });
}

}  // namespace

ExitStatus runExtract(const std::string& albumPath, const std::string& targetDirectory,
                      const std::vector<std::string>& chosenPhotos)
{
    // Opened once: every photo goes into this folder, whatever happens to its path meanwhile.
    const platform::FileHolder target(platform::fileServices().openFolder(targetDirectory));
    if (!target.isOpen()) {
        reportProblem(quotedName(targetDirectory) + " is not a directory");
        return ExitStatus::cannotOpen;
    }
    AlbumSession session;
    if (const ExitStatus opened = session.open(albumPath); opened != ExitStatus::success)
        return opened;

    ExitStatus result = everyChosenPhotoIsThere(session, albumPath, chosenPhotos) ? ExitStatus::success
                                                                                   : ExitStatus::photoFailed;
    for (const album::AlbumEntry& entry : session.entries()) {
        if (!isChosen(entry, chosenPhotos))
            continue;
        const album::StoreFault fault = album::extractPhoto(session.album(), entry, target.get());
        if (fault == album::StoreFault::none)
            continue;
        reportProblem(quotedName(entry.name()) + " not extracted: " + extractionFailure(fault, targetDirectory));
        result = ExitStatus::photoFailed;
    }
    return result;
}

}  // namespace kestrova::cli
