#include <cstdio>

#include "cli/album_session.h"
#include "cli/command_table.h"
#include "cli/listing_line.h"
#include "cli/messages.h"

namespace kestrova::cli {

ExitStatus runList(const Invocation& invocation)
{
    const std::string& albumPath = invocation.album;
    AlbumSession session;
    if (const ExitStatus opened = session.open(albumPath); opened != ExitStatus::success)
        return opened;
    for (const album::AlbumEntry& entry : session.entries()) {
        const std::string line = listingLine(entry) + "\n";
        std::fputs(line.c_str(), stdout);
    }
    // A listing that did not reach its reader (a full disk, a closed pipe)
    // must not look complete.
    if (!standardOutputReached()) {
        reportProblem("cannot write the listing");
        return ExitStatus::photoFailed;
    }
    return ExitStatus::success;
}

}  // namespace kestrova::cli
