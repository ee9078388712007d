#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "album/album_format.h"
#include "album/store_fault.h"
#include "cli/exit_status.h"
#include "platform/file_services.h"

namespace kestrova::cli {

// Reports why openAlbum (or openRegularFile) refused path, and gives the exit status for it.
ExitStatus reportOpenFailure(const std::string& path, album::StoreFault why);

// Whether the entry has that name, letter case ignored as in DOS names.
bool isNamed(const album::AlbumEntry& entry, std::string_view name);

// An album opened for reading only, with its header and directory, for the
// commands that never write to it. The album is closed when the session ends.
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
    const album::AlbumHeader& header() const { return header_; }
    const std::vector<album::AlbumEntry>& entries() const { return entries_; }
    // The last entry of that name (isNamed): the photo extract leaves under
    // it. Null when the album has none.
    const album::AlbumEntry* photoNamed(std::string_view name) const;

private:
    platform::FileHandle album_ = -1;
    album::AlbumHeader header_;
    std::vector<album::AlbumEntry> entries_;
};

}  // namespace kestrova::cli
