#pragma once
// The last step of every write the store makes under a name: a finished
// file, under a hidden name in a folder, takes its final name there.
#include <string>

#include "album/store_fault.h"
#include "platform/file_services.h"

namespace kestrova::album {

// Puts the file named `from` in folder under the name `to`. A free name is
// simply taken. A regular file with that name is replaced in one step, and
// the folder flushed after. What has the name is looked at only once it has
// been swapped out (RENAME_EXCHANGE) and is swapped back unless it is a
// regular file, so a link, a folder or anything else that takes the name
// at any moment is never replaced. none, or notRegularFile or publishFailed
// (with the system's reason) with what had `to` under it still and `from`
// left to the caller; should the swap back fail, `from` is emptied, as what
// stands under it is not the caller's to remove.
StoreFault placeUnderName(platform::FolderHandle folder, std::string& from, const std::string& to);

}  // namespace kestrova::album
