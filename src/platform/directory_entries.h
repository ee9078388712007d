#pragma once
// The entries of one directory, as the classic PC directory search sees
// them: plain files and subdirectories (links followed), with their sizes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrova::platform {

struct DirectoryEntry {
    std::string name;
    bool isDirectory = false;
    std::int64_t size = 0;  // 0 for a directory
};

// In the order the system gives them, without "." and "..". Entries that are
// neither a file nor a directory (devices, pipes, dangling links) are left
// out. An empty directory path means the current one. Empty optional when
// the directory cannot be read.
std::optional<std::vector<DirectoryEntry>> readDirectoryEntries(const std::string& directory);

// The entry of exactly that name in directory, as readDirectoryEntries would
// give it, looked up without reading the directory; empty when there is none.
std::optional<DirectoryEntry> readDirectoryEntry(const std::string& directory, const std::string& name);

}  // namespace kestrova::platform
