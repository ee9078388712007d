/*
 * Extracts the photos of an album, or those named, into a target folder. The album is opened
 * first, then the folder, and only then are the names checked and the entries picked and handed to
 * a PhotoExtraction, which the loop drives one photo at a time. Failing to open either ends the
 * command at once, while a missing name or a failed photo is reported, remembered in the exit
 * status and passed over.
 */
#include <algorithm>
#include <functional>
#include <iterator>
#include <numeric>

#include "album/album_reader.h"
#include "album/photo_extraction.h"
#include "cli/album_session.h"
#include "cli/command_table.h"
#include "cli/fault_text.h"
#include "cli/messages.h"
#include "cli/progress_report.h"
#include "cli/target_folder.h"

namespace kestrova::cli {
namespace {

// Each chosen name that no entry has is reported.
bool everyChosenPhotoIsThere(const AlbumSession& session, const std::string& albumPath,
                             const std::vector<std::string>& chosenPhotos)
{
    // The loop goes on after a miss, so that one run names every photo that is missing.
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
    // No names means the whole album. Otherwise one match is enough, so an entry asked for twice
    // is still picked once. The test is the isNamed of everyChosenPhotoIsThere, so a name reported
    // missing there picks nothing here.
    return chosenPhotos.empty() ||
           std::ranges::any_of(chosenPhotos, [&](const std::string& name) { return isNamed(entry, name); });
}

// A missing DIR that is the name of a photo of the album is that photo asked
// for without the "." before it; a folder of its name would hide the slip.
ExitStatus refusePhotoAsFolder(const AlbumSession& session, const Invocation& invocation)
{
    const std::string& name = invocation.targetDirectory;
    if (!session.photoNamed(name))
        return ExitStatus::success;
    // With album A, DIR B and photo C the form ends in A . B C, each name quoted: the mistaken DIR
    // becomes the first photo and those given after it follow.
    std::string form = "kestrova-album extract";
    for (const std::string& word : {quotedName(invocation.album), std::string("."), quotedName(name)})
        form.append(" ").append(word);
    for (const std::string& photo : invocation.photos)
        form.append(" ").append(quotedName(photo));
    reportProblem(quotedName(name) + " is a photo of " + quotedName(invocation.album) +
                  ", not a directory; to extract it here: " + form);
    return ExitStatus::usageError;
}

}  // namespace

ExitStatus runExtract(const Invocation& invocation)
{
    const std::string& albumPath = invocation.album;
    const std::string& targetDirectory = invocation.targetDirectory;
    // Every photo, or only the chosen ones (letter case ignored).
    const std::vector<std::string>& chosenPhotos = invocation.photos;
    AlbumSession session;
    if (const ExitStatus opened = session.open(albumPath); opened != ExitStatus::success)
        return opened;
    // Opened once: every photo goes into this folder, whatever happens to its path meanwhile.
    platform::FileHolder target;
    const BeforeMaking refusePhoto = [&] { return refusePhotoAsFolder(session, invocation); };
    // Comes after session.open because refusePhoto looks the folder's name up among the album's
    // photos.
    if (const ExitStatus opened = openTargetFolder(targetDirectory, target, refusePhoto); opened != ExitStatus::success)
        return opened;

    // A missing name settles the exit status but stops nothing: the photos that are there are
    // still extracted.
    ExitStatus result = everyChosenPhotoIsThere(session, albumPath, chosenPhotos) ? ExitStatus::success
                                                                                   : ExitStatus::photoFailed;
    std::vector<album::AlbumEntry> chosen;
    std::ranges::copy_if(session.entries(), std::back_inserter(chosen),
                         [&](const album::AlbumEntry& entry) { return isChosen(entry, chosenPhotos); });
    ProgressReport progress(invocation.progress, "extracted");
    // The total covers the picked entries only, and starts from a 64-bit zero so that it is summed
    // in 64 bits.
    progress.setAll(static_cast<std::int64_t>(chosen.size()),
                    std::transform_reduce(chosen.begin(), chosen.end(), std::int64_t{0}, std::plus<>(),
                                          [](const album::AlbumEntry& entry) { return std::int64_t{entry.dataSize}; }));
    // chosen is moved from here on, so the loop takes its entries and their count from extraction.
    // The folder still belongs to target, declared earlier and therefore closed later.
    album::PhotoExtraction extraction(session.album(), std::move(chosen), target.get(), album::AfterFault::goOn);
    while (extraction.next() < extraction.count()) {
        // Looked up before extractNext, since that call is what moves next() on.
        const album::AlbumEntry& entry = extraction.entry(extraction.next());
        const album::StoreFault fault = extraction.extractNext(progress.photoProgress());
        // Called for a failed photo too: its bytes are in the total, and without them the
        // percentage would stop short of 100.
        progress.photoDone(entry.dataSize);
        if (fault == album::StoreFault::none)
            continue;
        progress.reportProblem(quotedName(entry.name()) + " not extracted: " + extractionFailure(fault, targetDirectory));
        // Never set back to success, so one failure among many photos still shows in the exit
        // status.
        result = ExitStatus::photoFailed;
    }
    return result;
}

}  // namespace kestrova::cli
