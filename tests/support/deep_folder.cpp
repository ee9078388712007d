/*
 * Builds a chain of nested folders too deep to be named by one path, works in the deepest one, and
 * takes the chain down again. Each step is made and opened relative to the handle of the folder
 * above, so no call here is given the long path. The constructor leaves handle_ on the last
 * folder, where the file operations start, and the destructor removes the tree from the top.
 */
#include "support/deep_folder.h"

#include <algorithm>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrova::testing {
namespace {

// 25 names of 200 bytes: over 5,000 bytes below the scratch folder.
constexpr int levels = 25;
constexpr std::size_t stepLength = 200;
// Each step costs its name and a slash: 25 * 201 = 5,025 bytes, against a PATH_MAX of 4,096 on
// Linux.
static_assert(levels * (stepLength + 1) > PATH_MAX);

std::string stepName(int level) { return std::string(stepLength, static_cast<char>('a' + level % 26)); }

int openFolderAt(int folder, const std::string& name)
{
    // O_NOFOLLOW makes a symbolic link fail to open, so removeTree does not leave the tree through
    // one.
    return ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
}

// The names in a folder opened by handle, "." and ".." left out; the handle is closed.
std::vector<std::string> namesIn(int folder)
{
    std::vector<std::string> names;
    DIR* listing = folder >= 0 ? ::fdopendir(folder) : nullptr;
    if (!listing) {
        if (folder >= 0)
            ::close(folder);
        return names;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(listing);
    return names;
}

// Everything in name (a folder in parent), then name itself, each through
// the handle of the folder that holds it.
void removeTree(int parent, const std::string& name)
{
    const int folder = openFolderAt(parent, name);
    if (folder >= 0) {
        // namesIn closes what it is given, so it gets a duplicate and folder stays open for
        // unlinkat. The names are all collected before the first removal, so deleting does not
        // disturb the listing. An entry that plain unlinkat refuses, as it does a folder, is
        // emptied and removed by recursion.
        for (const std::string& entry : namesIn(::dup(folder))) {
            if (::unlinkat(folder, entry.c_str(), 0) != 0)
                removeTree(folder, entry);
        }
        ::close(folder);
    }
    ::unlinkat(parent, name.c_str(), AT_REMOVEDIR);
}

void check(bool done, const std::string& what)
{
    if (!done)
        throw std::runtime_error("deep folder: cannot " + what);
}

}  // namespace

DeepFolder::DeepFolder() : path_(top_.path())
{
    handle_ = ::open(top_.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 0; level < levels && handle_ >= 0; ++level) {
        const std::string name = stepName(level);
        check(::mkdirat(handle_, name.c_str(), 0755) == 0, "make a step");
        const int next = openFolderAt(handle_, name);
        ::close(handle_);
        // A failed open leaves -1 here, which ends the loop and is reported by the check after it.
        handle_ = next;
        path_ += "/" + name;
    }
    check(handle_ >= 0, "go down a step");
}

DeepFolder::~DeepFolder()
{
    ::close(handle_);
    // top_ can still be used, as members are destroyed only after this body.
    const int top = ::open(top_.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    removeTree(top, stepName(0));
    ::close(top);
}

void DeepFolder::writeFile(const std::string& name, const Bytes& bytes) const
{
    const int file = ::openat(handle_, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    check(file >= 0, "make " + name);
    const bool whole = ::write(file, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(file);
    check(whole, "write " + name);
}

Bytes DeepFolder::readFile(const std::string& name) const
{
    const int file = ::openat(handle_, name.c_str(), O_RDONLY | O_CLOEXEC);
    check(file >= 0, "read " + name);
    Bytes bytes;
    unsigned char buffer[65536];
    for (ssize_t got; (got = ::read(file, buffer, sizeof buffer)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + got);
    ::close(file);
    return bytes;
}

void DeepFolder::makeFolder(const std::string& name) const
{
    check(::mkdirat(handle_, name.c_str(), 0755) == 0, "make " + name);
}

void DeepFolder::makeLink(const std::string& name, const std::string& target) const
{
    check(::symlinkat(target.c_str(), handle_, name.c_str()) == 0, "link " + name);
}

std::vector<std::string> DeepFolder::names() const
{
    // Opening "." gives a handle with a reading position of its own, so each call lists from the
    // start and namesIn can close it without touching handle_.
    std::vector<std::string> result = namesIn(::openat(handle_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::sort(result.begin(), result.end());
    return result;
}

}  // namespace kestrova::testing
