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
    DirectoryHolder(const DirectoryHolder&) = delete;
    DirectoryHolder& operator=(const DirectoryHolder&) = delete;
    DIR* get() const { return directory_; }

private:
    DIR* directory_;
};

bool isDotEntry(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

}  // namespace

std::optional<std::vector<DirectoryEntry>> readDirectoryEntries(const std::string& directory)
{
    DirectoryHolder holder(::opendir(directory.empty() ? "." : directory.c_str()));
    if (!holder.get())
        return std::nullopt;
    const int directoryFd = ::dirfd(holder.get());

    std::vector<DirectoryEntry> entries;
    while (const dirent* found = ::readdir(holder.get())) {
        if (isDotEntry(found->d_name))
            continue;
        struct stat info {};
        if (::fstatat(directoryFd, found->d_name, &info, 0) != 0)
            continue;
        if (S_ISDIR(info.st_mode))
            entries.push_back({found->d_name, true, 0});
        else if (S_ISREG(info.st_mode))
            entries.push_back({found->d_name, false, static_cast<std::int64_t>(info.st_size)});
    }
    return entries;
}

}  // namespace kestrova::platform
