#pragma once

namespace kestrova::cli {

// The command's exit statuses, as --help documents them.
enum class ExitStatus {
    success = 0,
    photoFailed = 1,     // a photo is damaged or was not written, or the directory cannot be read
    usageError = 2,
    cannotOpen = 3,      // the album (or the target folder) cannot be opened or created
    notAnAlbum = 4,
};

}  // namespace kestrova::cli
