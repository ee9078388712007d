#include "album/album_reader.h"
#include "cli/album_session.h"
#include "cli/commands.h"
#include "cli/fault_text.h"
#include "cli/messages.h"

namespace kestrova::cli {

ExitStatus runExtract(const std::string& albumPath, const std::string& targetDirectory)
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

    ExitStatus result = ExitStatus::success;
    for (const album::AlbumEntry& entry : session.entries()) {
        const album::StoreFault fault = album::extractPhoto(session.album(), entry, target.get());
        if (fault == album::StoreFault::none)
            continue;
        reportProblem(quotedName(entry.name()) + " not extracted: " + extractionFailure(fault, targetDirectory));
        result = ExitStatus::photoFailed;
    }
    return result;
}

}  // namespace kestrova::cli
