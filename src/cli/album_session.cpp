/*
 * Opens an album for the read-only commands, turns each failure into a message and an exit status,
 * and finds photos by name. open must succeed before the header, the entries or photoNamed are of
 * use; the session then owns the file handle until it is destroyed.
 */
#include "cli/album_session.h"

#include <algorithm>

#include "album/album_reader.h"
#include "album/record_io.h"
#include "cli/fault_text.h"
#include "cli/messages.h"
#include "platform/ascii_text.h"

namespace kestrova::cli {

AlbumSession::~AlbumSession()
{
    if (album_ >= 0)
        album::closeAlbum(album_);
}

ExitStatus reportOpenFailure(const std::string& path, album::StoreFault why)
{
    switch (why) {
    case album::StoreFault::notAnAlbum:
        reportProblem(quotedName(path) + " is not an album");
        return ExitStatus::notAnAlbum;
    case album::StoreFault::notFound:
        reportProblem("cannot open " + quotedName(path) + ": no such file");
        return ExitStatus::cannotOpen;
    case album::StoreFault::notRegularFile:
        reportProblem("cannot open " + quotedName(path) + ": not a regular file");
        return ExitStatus::cannotOpen;
    // The other faults share one message, with the system's reason added to it.
    default:
        reportProblem("cannot open " + quotedName(path) + " for reading" + systemReason(why));
        return ExitStatus::cannotOpen;
    }
}

bool isNamed(const album::AlbumEntry& entry, std::string_view name)
{
    return platform::sameIgnoringAsciiCase(entry.name(), name);
}

// Searches from the back: with A.GIF, B.GIF and a.gif stored, asking for A.gif gives the third.
// The pointer leads into entries_, so it must not outlive the session.
const album::AlbumEntry* AlbumSession::photoNamed(std::string_view name) const
{
    const auto found = std::find_if(entries_.rbegin(), entries_.rend(),
                                    [&](const album::AlbumEntry& entry) { return isNamed(entry, name); });
    return found == entries_.rend() ? nullptr : &*found;
}

ExitStatus AlbumSession::open(const std::string& path)
{
    album::OpenedAlbum opened = album::openAlbum(path, album::AlbumAccess::readOnly);
    if (!opened.album.isOpen())
        return reportOpenFailure(path, opened.fault);
    // From here the destructor closes the file, so the early returns below need no cleanup.
    album_ = opened.album.release();

    // A directory that cannot be read gives photoFailed, unlike a refused open; runBrowse relies
    // on that difference to turn it into cannotOpen.
    const album::DirectoryRead read = album::readAlbumDirectory(album_);
    if (read.fault == album::StoreFault::cutShort) {
        reportProblem(quotedName(path) + " is damaged: its header or an entry is cut short");
        return ExitStatus::photoFailed;
    }
    if (read.fault == album::StoreFault::readFailed) {
        reportProblem("cannot read the directory of " + quotedName(path) + systemReason(read.fault));
        return ExitStatus::photoFailed;
    }
    // Catches a directory that is absent without either fault above, and so guards the dereference
    // below.
    if (!read.directory) {
        reportProblem("cannot read the directory of " + quotedName(path) +
                      ": it counts more than 511 photos, or memory is short");
        return ExitStatus::photoFailed;
    }
    header_ = read.header;
    entries_ = read.directory->entries();
    return ExitStatus::success;
}

}  // namespace kestrova::cli
