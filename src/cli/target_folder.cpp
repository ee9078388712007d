#include "cli/target_folder.h"

#include <optional>

#include "cli/fault_text.h"
#include "cli/messages.h"
#include "platform/path_parts.h"

namespace kestrova::cli {

using platform::fileServices;

namespace {

ExitStatus cannotOpen(const std::string& text)
{
    reportProblem(text);
    return ExitStatus::cannotOpen;
}

// ": " and the system's words for why the call that just failed did, to be
// taken before another call.
std::string reasonNow() { return systemReason(album::failedCall(album::StoreFault::cannotOpen)); }

// What holds the name, for the message: what it leads to, or the link itself.
std::optional<platform::FileKind> kindAt(platform::FolderHandle parent, const std::string& name)
{
    std::optional<platform::FileStatus> status = fileServices().statusAt(parent, name, true);
    if (!status)
        status = fileServices().statusAt(parent, name, false);
    return status ? std::optional(status->kind) : std::nullopt;
}

}  // namespace

ExitStatus openTargetFolder(const std::string& path, platform::FileHolder& folder, const BeforeMaking& beforeMaking)
{
    platform::FileServices& files = fileServices();
    folder = platform::FileHolder(files.openFolder(path));
    if (folder.isOpen())
        return ExitStatus::success;
    const std::string openReason = reasonNow();

    // "new/" names the folder "new" as much as "new" does.
    const std::size_t end = path.find_last_not_of(platform::pathSeparator);
    const platform::PathParts parts = platform::splitPath(path.substr(0, end == std::string::npos ? 0 : end + 1));
    if (parts.name.empty())
        return cannotOpen(quotedName(path) + " is not a directory");
    const platform::FileHolder parent(files.openFolder(parts.folder));
    if (!parent.isOpen())
        return cannotOpen(quotedName(path) + " is not a directory and cannot be made: only its last folder is made, " +
                          "and " + quotedName(parts.folder) + " is not a directory either");
    if (const std::optional<platform::FileKind> kind = kindAt(parent.get(), parts.name)) {
        if (*kind == platform::FileKind::folder)
            return cannotOpen("cannot open the directory " + quotedName(path) + openReason);
        return cannotOpen(quotedName(path) + " is not a directory: it is " + kindName(*kind));
    }
    if (beforeMaking) {
        if (const ExitStatus refused = beforeMaking(); refused != ExitStatus::success)
            return refused;
    }
    if (files.makeFolderAt(parent.get(), parts.name) != 0) {
        const std::string makeReason = reasonNow();
        // Made meanwhile by someone else is as good as made here.
        if (!files.statusAt(parent.get(), parts.name, false))
            return cannotOpen("cannot make the directory " + quotedName(path) + makeReason);
    }
    folder = platform::FileHolder(files.openFolder(path));
    if (!folder.isOpen())
        return cannotOpen("cannot open the directory " + quotedName(path) + reasonNow());
    return ExitStatus::success;
}

}  // namespace kestrova::cli
