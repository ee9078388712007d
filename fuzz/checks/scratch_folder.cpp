/*
 * Keeps one temporary folder for the process, made on first use, emptied at each request and
 * removed when the process ends normally, and reads, writes and lists files for the checks.
 */
#include "checks/scratch_folder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace kestrova::fuzz {
namespace {

namespace fs = std::filesystem;

class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "kestrova-fuzz-XXXXXX").string();
        // mkdtemp replaces the X's inside pattern, so the path is taken from it only afterwards.
        if (!::mkdtemp(pattern.data()))
            std::abort();  // no check can run without it
        path_ = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // A copy's destructor would remove the folder while the original still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& emptied() const
    {
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(path_, ignored))
            fs::remove_all(entry.path(), ignored);
        return path_;
    }

private:
    std::string path_;
};

}  // namespace

const std::string& freshScratchFolder()
{
    static const ScratchFolder folder;
    return folder.emptied();
}

bool writeBytes(const std::string& path, std::span<const std::uint8_t> bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushing here makes a write that fails late, on a full disk for instance, show in the
    // result.
    return static_cast<bool>(out.flush());
}

std::optional<Bytes> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // An empty file gives empty Bytes, not an empty optional.
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes;
}

std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified, and the checks compare these names with sorted lists.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace kestrova::fuzz
