/*
 * Takes the reason from errno, so call it before anything changes errno.
 */
#include "album/store_fault.h"

#include <cerrno>

namespace kestrova::album {

StoreFault failedCall(StoreFault::Kind kind) { return StoreFault(kind, errno); }

}  // namespace kestrova::album
