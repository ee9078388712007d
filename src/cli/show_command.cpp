// show: one stored photo drawn on standard output, once its length and
// checksum are found sound.
#include <algorithm>
#include <cstdio>
#include <optional>

#include "album/album_reader.h"
#include "cli/album_session.h"
#include "cli/command_table.h"
#include "cli/fault_text.h"
#include "cli/messages.h"
#include "platform/cp437.h"
#include "platform/picture/picture.h"
#include "platform/stream_terminal.h"

namespace kestrova::cli {

ExitStatus runShow(const Invocation& invocation)
{
    const std::string& albumPath = invocation.album;
    const std::string& photoName = invocation.photos.front();
    // Zero or less means no width was given: the terminal's columns are used, and where there is
    // no terminal the 0 leads to the usage error.
    const int width = invocation.width;
    // A picture's width cannot be guessed for a pipe or a file.
    const int columns = width > 0 ? width : platform::terminalColumns(platform::StandardStream::output).value_or(0);
    if (columns <= 0) {
        reportProblem("standard output is not a terminal: give the picture's width with --width N");
        return ExitStatus::usageError;
    }
    AlbumSession session;
    if (const ExitStatus opened = session.open(albumPath); opened != ExitStatus::success)
        return opened;
    const album::AlbumEntry* entry = session.photoNamed(photoName);
    if (!entry) {
        reportProblem("no photo " + quotedName(photoName) + " in " + quotedName(albumPath));
        return ExitStatus::photoFailed;
    }
    // Checked before anything is decoded, so that damage is reported as such and no part of a
    // broken photo is drawn.
    if (album::verifyPhoto(session.album(), *entry) != album::StoreFault::none) {
        reportProblem(quotedName(photoName) + " " + std::string(damagedPhoto));
        return ExitStatus::photoFailed;
    }
    // Asked before decoding, so that a system unable to draw pictures is not mistaken for a photo
    // that is no GIF.
    if (const std::optional<std::string> unavailable = platform::picturesUnavailable()) {
        reportProblem("cannot draw " + quotedName(photoName) + ". " + *unavailable);
        return ExitStatus::photoFailed;
    }
    // The decoder reads from where the album file stands, so the seek must come first; a failed
    // seek ends in the same message as a photo that cannot be decoded.
    const std::optional<platform::Picture> picture =
        album::seekToPhoto(session.album(), *entry) ? platform::decodeGif(session.album(), entry->dataSize) : std::nullopt;
    if (!picture) {
        reportProblem(quotedName(photoName) + " is not a GIF picture that can be drawn");
        return ExitStatus::photoFailed;
    }
    // The whole picture is made as text before any of it is written; whether it arrived is settled
    // by the check after it, not by the result of fputs.
    std::fputs(platform::pictureText(*picture, columns, platform::charactersAreUtf8()).c_str(), stdout);
    if (!standardOutputReached()) {
        reportProblem("cannot write the picture");
        return ExitStatus::photoFailed;
    }
    return ExitStatus::success;
}

}  // namespace kestrova::cli
