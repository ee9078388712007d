/*
 * Verifies each photo in an album's directory and names the damaged ones on standard error.
 */
#include "album/album_reader.h"
#include "cli/album_session.h"
#include "cli/command_table.h"
#include "cli/fault_text.h"
#include "cli/messages.h"

namespace kestrova::cli {

ExitStatus runTest(const Invocation& invocation)
{
    const std::string& albumPath = invocation.album;
    AlbumSession session;
    if (const ExitStatus opened = session.open(albumPath); opened != ExitStatus::success)
        return opened;
    ExitStatus result = ExitStatus::success;
    for (const album::AlbumEntry& entry : session.entries()) {
        if (album::verifyPhoto(session.album(), entry) == album::StoreFault::none)
            continue;
        reportProblem(quotedName(entry.name()) + " " + std::string(damagedPhoto));
        // The loop goes on, so that one run names all damaged photos; a later sound one does not
        // reset the status.
        result = ExitStatus::photoFailed;
    }
    return result;
}

}  // namespace kestrova::cli
