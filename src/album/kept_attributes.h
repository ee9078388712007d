#pragma once
// What a file that takes the place of another keeps of it.
#include "album/store_fault.h"
#include "platform/file_services.h"

namespace kestrova::album {

// Gives file the owner, group and permission bits of the file it is to
// replace: none, or attributesNotKept with the system's reason, and then
// the caller must not replace it. A user may replace a file of their own
// whose group they are in; root may replace any. An ordinary user cannot
// give a file to another owner or to a group they are not in, and a careful
// program does not replace such a file under the user's own name: its owner
// would lose it (and with it their say over who may read it), and its group
// permissions would pass to a group of the user's. That file stays as it is.
StoreFault keepAttributesOf(platform::FileHandle file, const platform::FileStatus& replaced);

}  // namespace kestrova::album
