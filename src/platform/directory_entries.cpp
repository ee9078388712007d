/*
 * Reads a directory's entries, or looks up one by name, through the POSIX calls. Both ways pass
 * what stat tells to entryOf, so they agree on what counts as an entry and on its size.
 */
#include "platform/directory_entries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>

namespace kestrova::platform {
namespace {

class DirectoryHolder {
public:
    explicit DirectoryHolder(DIR* directory) : directory_(directory) {}
    ~DirectoryHolder()
    {
        if (directory_)
            ::closedir(directory_);
    }
    // A copy would close the same stream twice.
    DirectoryHolder(const DirectoryHolder&) = delete;
    DirectoryHolder& operator=(const DirectoryHolder&) = delete;
    DIR* get() const { return directory_; }

private:
    DIR* directory_;
};

bool isDotEntry(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

// Plain files and directories only.
std::optional<DirectoryEntry> entryOf(const char* name, const struct stat& info)
{
    if (S_ISDIR(info.st_mode))
        return DirectoryEntry{name, true, 0};
    if (S_ISREG(info.st_mode))
        return DirectoryEntry{name, false, static_cast<std::int64_t>(info.st_size)};
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<DirectoryEntry>> readDirectoryEntries(const std::string& directory)
{
    DirectoryHolder holder(::opendir(directory.empty() ? "." : directory.c_str()));
    if (!holder.get())
        return std::nullopt;
    // Belongs to the stream and is closed with it, so it must not be closed separately.
    const int directoryFd = ::dirfd(holder.get());

    std::vector<DirectoryEntry> entries;
    while (const dirent* found = ::readdir(holder.get())) {
        if (isDotEntry(found->d_name))
            continue;
        struct stat info {};
        // Names are looked up relative to the open directory, and flag 0 follows links. A dangling
        // link, or an entry removed since it was read, fails here and is skipped.
        if (::fstatat(directoryFd, found->d_name, &info, 0) != 0)
            continue;
        if (std::optional<DirectoryEntry> entry = entryOf(found->d_name, info))
            entries.push_back(std::move(*entry));
    }
    return entries;
}

std::optional<DirectoryEntry> readDirectoryEntry(const std::string& directory, const std::string& name)
{
    // A slash would let the name reach into another directory, which no listing entry does.
    if (name.empty() || name.find('/') != std::string::npos || isDotEntry(name.c_str()))
        return std::nullopt;
    // "photos" and "photos/" both lead to "photos/A.ALB"; an empty directory leaves the bare name,
    // looked up in the current one.
    const std::string path = directory.empty() ? name : directory.back() == '/' ? directory + name : directory + "/" + name;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return entryOf(name.c_str(), info);
}

}  // namespace kestrova::platform
