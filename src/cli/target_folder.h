#pragma once
#include <functional>
#include <string>

#include "cli/exit_status.h"
#include "platform/file_services.h"

namespace kestrova::cli {

// Asked before a missing folder is made: success to make it, or the exit
// status of a refusal it has reported.
using BeforeMaking = std::function<ExitStatus()>;

// Opens the folder extract and salvage write into, once, into folder. Where
// nothing has its name, it is made first, as unzip -d does: the last step
// only (its parent must exist), with all permissions less the umask.
// Anything else of that name is kept. A failure is reported and its exit
// status given.
ExitStatus openTargetFolder(const std::string& path, platform::FileHolder& folder,
                            const BeforeMaking& beforeMaking = {});

}  // namespace kestrova::cli
