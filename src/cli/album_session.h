#pragma once
#include <string>
#include <vector>

#include "album/album_format.h"
#include "cli/exit_status.h"
#include "platform/file_services.h"

namespace kestrova::cli {

// An album opened for reading only, with its directory, for the commands
// that never write to it. The album is closed when the session ends.
class AlbumSession {
public:
    AlbumSession() = default;
    ~AlbumSession();
    AlbumSession(const AlbumSession&) = delete;
    AlbumSession& operator=(const AlbumSession&) = delete;

    // Opens the album and reads its directory; a failure is reported on
    // standard error and its exit status returned. An album with no photos
    // opens with no entries.
    ExitStatus open(const std::string& path);

    platform::FileHandle album() const { return album_; }
    const std::vector<album::AlbumEntry>& entries() const { return entries_; }

private:
    platform::FileHandle album_ = -1;
    std::vector<album::AlbumEntry> entries_;
};

}  // namespace kestrova::cli
