#include <cstdio>
#include <optional>

#include "album/album_reader.h"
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
    const std::optional<platform::FileStatus> status = platform::fileServices().statusOf(session.album());
    if (!status) {
        reportProblem("cannot read the length of " + quotedName(albumPath));
        return ExitStatus::photoFailed;
    }
    // A damaged entry is said on standard error in its row's place: its
    // fields may hold anything, and a listing shows none it cannot vouch for.
    std::size_t damaged = 0;
    const std::vector<album::AlbumEntry>& entries = session.entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const album::EntryFlaws flaws = album::inspectEntry(session.album(), entries[i], status->size);
        if (flaws.any()) {
            reportProblem(damagedEntryText(i + 1, entries[i], flaws));
            ++damaged;
            continue;
        }
        const std::string line = listingLine(entries[i]) + "\n";
        std::fputs(line.c_str(), stdout);
    }
    if (damaged > 0)
        reportProblem(quotedName(albumPath) + " is damaged: " + std::to_string(damaged) + " of its " +
                      std::to_string(entries.size()) + " entries are not listed; salvage may recover their photos");
    // A listing that did not reach its reader (a full disk, a closed pipe)
    // must not look complete.
    if (!standardOutputReached()) {
        reportProblem("cannot write the listing");
        return ExitStatus::photoFailed;
    }
    return damaged > 0 ? ExitStatus::photoFailed : ExitStatus::success;
}

}  // namespace kestrova::cli
