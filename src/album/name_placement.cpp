#include "album/name_placement.h"

#include "platform/interrupts.h"

namespace kestrova::album {

using platform::FileKind;
using platform::fileServices;

namespace {

bool isRegular(const std::optional<platform::FileStatus>& status)
{
    return status && status->kind == FileKind::regular;
}

// Where the file system cannot swap two names: looked at, then renamed,
// which leaves a moment between the two.
StoreFault renameOverRegular(platform::FolderHandle folder, const std::string& from, const std::string& to)
{
    platform::FileServices& files = fileServices();
    if (const auto named = files.statusAt(folder, to, false); named && !isRegular(named))
        return StoreFault::notRegularFile;
    return files.renameAt(folder, from, to) == 0 ? StoreFault() : failedCall(StoreFault::publishFailed);
}

// Puts back what was swapped out. Where that fails, the hidden name holds
// what had the name, which is not ours to remove: it is left to its owner.
void swapBack(platform::FolderHandle folder, std::string& from, const std::string& to)
{
    if (fileServices().exchangeAt(folder, from, to) == 0)
        return;
    platform::forgetTemporary(folder, from);
    from.clear();
}

}  // namespace

StoreFault placeUnderName(platform::FolderHandle folder, std::string& from, const std::string& to)
{
    platform::FileServices& files = fileServices();
    switch (files.renameIfFreeAt(folder, from, to)) {
    case platform::RenameOutcome::renamed:
        return StoreFault::none;
    case platform::RenameOutcome::failed:
        return failedCall(StoreFault::publishFailed);
    case platform::RenameOutcome::nameTaken:
        break;
    }
    {
        // What is swapped out stands under the hidden name for a moment: a
        // signal then must not remove it as a temporary of ours.
        const platform::InterruptsHeld held;
        if (files.exchangeAt(folder, from, to) != 0) {
            if (const StoreFault renamed = renameOverRegular(folder, from, to); renamed != StoreFault::none)
                return renamed;
        } else if (!isRegular(files.statusAt(folder, from, false))) {
            swapBack(folder, from, to);
            return StoreFault::notRegularFile;
        } else if (files.removeAt(folder, from) != 0) {
            // The old file stays whole under its name rather than be left
            // behind under a hidden one.
            const StoreFault removal = failedCall(StoreFault::publishFailed);
            swapBack(folder, from, to);
            return removal;
        }
    }
    files.flushFolder(folder);
    return StoreFault::none;
}

}  // namespace kestrova::album
