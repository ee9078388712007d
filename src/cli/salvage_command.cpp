/*
 * Searches a file for photos, whatever state its directory is in, and writes those it recovers
 * into a target folder. The file and the folder are opened first; then the search hands each find
 * to a callback that reports it and counts it on the progress line. The result's fault, magic and
 * counts decide the closing message and the exit status.
 */
#include "album/album_reader.h"
#include "album/album_salvage.h"
#include "cli/album_session.h"
#include "cli/command_table.h"
#include "cli/fault_text.h"
#include "cli/messages.h"
#include "cli/progress_report.h"
#include "cli/target_folder.h"

namespace kestrova::cli {

ExitStatus runSalvage(const Invocation& invocation)
{
    const std::string& albumPath = invocation.album;
    const std::string& targetDirectory = invocation.targetDirectory;
    const album::OpenedAlbum file = album::openRegularFile(albumPath, album::AlbumAccess::readOnly);
    if (!file.album.isOpen())
        return reportOpenFailure(albumPath, file.fault);
    // Opened once, as for extract.
    platform::FileHolder target;
    if (const ExitStatus opened = openTargetFolder(targetDirectory, target); opened != ExitStatus::success)
        return opened;

    ProgressReport progress(invocation.progress, "found");
    if (progress.shown()) {
        // How many photos there are is learnt only by searching, so the total is given in bytes
        // alone; without a status the search simply runs with no total.
        if (const std::optional<platform::FileStatus> status = platform::fileServices().statusOf(file.album.get()))
            progress.setAll(std::nullopt, status->size);
    }
    const album::SalvageResult result = album::salvagePhotos(
        file.album.get(), target.get(),
        [&](const album::SalvageFind& find) {
            progress.reportProblem(salvageOutcome(find, targetDirectory));
            progress.photoFound();
        },
        progress.searchProgress());
    // A search cut short fails even where photos were recovered before it stopped.
    if (result.fault != album::StoreFault::none) {
        progress.reportProblem("the search of " + quotedName(albumPath) + " stopped: " + searchFailure(result.fault));
        return ExitStatus::photoFailed;
    }
    // A header alone is enough to count as an album: with no photos it goes on to "0 of 0" and
    // success.
    if (!result.hasMagic && result.found == 0) {
        progress.reportProblem(quotedName(albumPath) + " holds nothing like an album: no album header and no photo entry");
        return ExitStatus::notAnAlbum;
    }
    progress.reportProblem(std::to_string(result.recovered) + " of " + std::to_string(result.found) +
                           " photos found were recovered into " + quotedName(targetDirectory));
    return result.recovered == result.found ? ExitStatus::success : ExitStatus::photoFailed;
}

}  // namespace kestrova::cli
