/*
 * Gives tests a throwaway folder on the real disk, with helpers to fill it, inspect it and move
 * the process into it. A path is cut into steps by folderSteps and entered one chdir at a time by
 * enterFolder; WorkingDirectory joins the two and goes back when it ends. The working directory
 * belongs to the whole process, so nested WorkingDirectory objects must end in reverse order.
 */
#include "support/scratch_dir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace kestrova::testing {

namespace fs = std::filesystem;

ScratchDir::ScratchDir()
{
    std::string pattern = (fs::temp_directory_path() / "kestrova-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so pattern is the real path only after
    // this call.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

ScratchDir::~ScratchDir()
{
    std::error_code ignored;
    // Without owner permissions on the folder, an ordinary user could not empty it.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

std::vector<std::string> ScratchDir::names() const
{
    std::vector<std::string> result;
    for (const auto& entry : fs::directory_iterator(path_))
        result.push_back(entry.path().filename().string());
    std::sort(result.begin(), result.end());
    return result;
}

// Empty steps are dropped: "/a//b/" gives "/", "a", "b".
std::vector<std::string> folderSteps(const std::string& path)
{
    std::vector<std::string> steps;
    if (!path.empty() && path.front() == '/')
        steps.push_back("/");
    for (std::size_t from = 0; from < path.size();) {
        const std::size_t end = std::min(path.find('/', from), path.size());
        if (end > from)
            steps.push_back(path.substr(from, end - from));
        from = end + 1;
    }
    return steps;
}

// Single steps let a path longer than PATH_MAX be entered. On failure the process stays in the
// last folder reached.
int enterFolder(const std::vector<std::string>& steps)
{
    for (const std::string& step : steps) {
        if (::chdir(step.c_str()) != 0)
            return -1;
    }
    return 0;
}

WorkingDirectory::WorkingDirectory(const std::string& path) : previous_(fs::current_path().string())
{
    if (enterFolder(folderSteps(path)) != 0)
        throw std::runtime_error("cannot enter " + path);
}

WorkingDirectory::~WorkingDirectory() { fs::current_path(previous_); }

void writeFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

Bytes readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

bool fileExists(const std::string& path)
{
    struct stat info {};
    // lstat does not follow links, so a dangling link counts as existing.
    return ::lstat(path.c_str(), &info) == 0;
}

std::int64_t fileSize(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<std::int64_t>(info.st_size) : -1;
}

void setModificationTime(const std::string& path, std::time_t when)
{
    // Whole seconds, so modificationTime can give back exactly the value set.
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0)
        throw std::runtime_error("cannot stamp " + path);
}

std::time_t modificationTime(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mtim.tv_sec : -1;
}

Bytes randomBytes(std::size_t count, std::uint32_t seed)
{
    std::mt19937 random(seed);
    Bytes bytes(count);
    // Each byte is the low eight bits of one draw; the same seed repeats the same bytes.
    for (auto& byte : bytes)
        byte = static_cast<std::uint8_t>(random());
    return bytes;
}

Bytes textBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

}  // namespace kestrova::testing
