#include "album/kept_attributes.h"

namespace kestrova::album {

StoreFault keepAttributesOf(platform::FileHandle file, const platform::FileStatus& replaced)
{
    platform::FileServices& files = platform::fileServices();
    const std::optional<platform::FileStatus> made = files.statusOf(file);
    if (!made)
        return failedCall(StoreFault::attributesNotKept);
    // Owner and group first: a change of owner clears set-id bits. Asked for
    // only where they differ, so that a user's own file needs no right to
    // give files away.
    const bool sameOwners = made->owner == replaced.owner && made->group == replaced.group;
    if (!sameOwners && files.setOwner(file, replaced.owner, replaced.group) != 0)
        return failedCall(StoreFault::attributesNotKept);
    if (files.setPermissions(file, replaced.permissions) != 0)
        return failedCall(StoreFault::attributesNotKept);
    return StoreFault::none;
}

}  // namespace kestrova::album
