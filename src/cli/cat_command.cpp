/*
 * Writes one stored photo to standard output and reports a failure on the error side, so that the
 * output carries nothing but photo bytes.
 */
#include "album/album_reader.h"
#include "cli/album_session.h"
#include "cli/command_table.h"
#include "cli/fault_text.h"
#include "cli/messages.h"

namespace kestrova::cli {

ExitStatus runCat(const Invocation& invocation)
{
    const std::string& albumPath = invocation.album;
    // front() needs at least one photo; the command's row guarantees it by asking for exactly two
    // operands, the second a photo.
    const std::string& photoName = invocation.photos.front();
    AlbumSession session;
    if (const ExitStatus opened = session.open(albumPath); opened != ExitStatus::success)
        return opened;
    const album::AlbumEntry* found = session.photoNamed(photoName);
    if (!found) {
        reportProblem(quotedName(photoName) + " is not in " + quotedName(albumPath));
        return ExitStatus::photoFailed;
    }
    const album::StreamedPhoto written = album::writePhoto(session.album(), *found, platform::standardOutput());
    if (written.fault == album::StoreFault::none)
        return ExitStatus::success;
    // Names the photo as the album stores it, which may differ in letter case from what was typed.
    reportProblem(quotedName(found->name()) + " not written: " + outputFailure(written.fault, written.written));
    return ExitStatus::photoFailed;
}

}  // namespace kestrova::cli
