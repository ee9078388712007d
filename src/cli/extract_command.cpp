#include <filesystem>

#include "album/album_reader.h"
#include "cli/album_session.h"
#include "cli/commands.h"
#include "cli/messages.h"

namespace kestrova::cli {
namespace {

// The store says only that a photo was not written; asking it again, without
// writing anything, tells the user which of the likely reasons it was.
std::string whyNotExtracted(platform::FileHandle album, const album::AlbumEntry& entry,
                            const std::string& targetDirectory)
{
    if (!album::isPlainFileName(entry.name()))
        return "its stored name is not a plain file name";
    if (album::verifyPhoto(album, entry) != 1)
        return "it is damaged: its entry, length or checksum does not match";
    return "it could not be written into " + quotedName(targetDirectory);
}

}  // namespace

ExitStatus runExtract(const std::string& albumPath, const std::string& targetDirectory)
{
    std::error_code ignored;
    if (!std::filesystem::is_directory(targetDirectory, ignored)) {
        reportProblem(quotedName(targetDirectory) + " is not a directory");
        return ExitStatus::cannotOpen;
    }
    AlbumSession session;
    if (const ExitStatus opened = session.open(albumPath); opened != ExitStatus::success)
        return opened;

    ExitStatus result = ExitStatus::success;
    for (const album::AlbumEntry& entry : session.entries()) {
        if (album::extractPhoto(session.album(), entry, targetDirectory) == 1)
            continue;
        reportProblem(quotedName(entry.name()) + " not extracted: " + whyNotExtracted(session.album(), entry, targetDirectory));
        result = ExitStatus::photoFailed;
    }
    return result;
}

}  // namespace kestrova::cli
