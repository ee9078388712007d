#include "cli/album_session.h"

#include <filesystem>

#include "album/album_reader.h"
#include "cli/messages.h"

namespace kestrova::cli {

AlbumSession::~AlbumSession()
{
    if (album_ >= 0)
        album::closeAlbum(album_);
}

ExitStatus AlbumSession::open(const std::string& path)
{
    album_ = album::openAlbum(path, album::AlbumAccess::readOnly);
    if (album_ == album::notAnAlbum) {
        reportProblem(quotedName(path) + " is not an album");
        return ExitStatus::notAnAlbum;
    }
    if (album_ < 0) {
        std::error_code ignored;
        reportProblem("cannot open " + quotedName(path) +
                      (std::filesystem::exists(path, ignored) ? " for reading" : ": no such file"));
        return ExitStatus::cannotOpen;
    }

    std::uint16_t count = 0;
    const std::optional<album::AlbumDirectory> directory = album::readAlbumDirectory(album_, count);
    if (!directory) {
        if (count == album::directoryCutShort) {
            reportProblem(quotedName(path) + " is damaged: its header or an entry is cut short");
            return ExitStatus::photoFailed;
        }
        if (count == album::directoryRefused) {
            reportProblem("cannot read the directory of " + quotedName(path) +
                          ": it counts more than 511 photos, or memory is short");
            return ExitStatus::photoFailed;
        }
        return ExitStatus::success;  // no photos
    }
    for (std::size_t i = 0; i < directory->count(); ++i)
        entries_.push_back(directory->entry(i));
    return ExitStatus::success;
}

}  // namespace kestrova::cli
