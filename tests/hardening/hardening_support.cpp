/*
 * Makes large files out of holes, compares and samples files without reading them whole, and
 * watches a running program's output grow. The writers set a file's length with truncate, so only
 * the bytes really written need room. The watcher polls two places, the hidden names in a folder
 * and the program's open descriptors, because a copy may have a name or none while it is written.
 */
#include "hardening_support.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>

#include "support/album_bytes.h"
#include "support/scratch_dir.h"

namespace kestrova::testing {

namespace fs = std::filesystem;

bool slowTestsEnabled()
{
    const char* setting = std::getenv("KESTROVA_SLOW_TESTS");
    return setting && std::string(setting) == "1";
}

bool hasFreeRoom(const std::string& folder, std::int64_t bytes)
{
    struct statvfs info {};
    if (::statvfs(folder.c_str(), &info) != 0)
        return false;
    // f_bavail is what an unprivileged user may still take, counted in blocks of f_frsize bytes.
    return static_cast<std::int64_t>(info.f_bavail) * static_cast<std::int64_t>(info.f_frsize) >= bytes;
}

void writeSparseFile(const std::string& path, std::int64_t length)
{
    // truncate needs a file that exists, so an empty one is made first.
    writeFile(path, {});
    if (::truncate(path.c_str(), static_cast<off_t>(length)) != 0)
        throw std::runtime_error("cannot extend " + path);
}

void writeSparseAlbum(const std::string& path, const std::string& photoName, std::int32_t dataSize,
                      const std::vector<CraftedPhoto>& after)
{
    Bytes start = craftHeader(static_cast<std::uint16_t>(1 + after.size()));
    // The last argument is the offset at which the entry itself starts: 128 here, right behind the
    // header, and the running end for the later photos.
    const Bytes entry = craftEntry(photoName, dataSize, 0, 0x5A2C, 0x6B52, 128);
    start.insert(start.end(), entry.begin(), entry.end());
    writeFile(path, start);
    std::int64_t end = static_cast<std::int64_t>(start.size()) + dataSize;
    if (::truncate(path.c_str(), static_cast<off_t>(end)) != 0)
        throw std::runtime_error("cannot extend " + path);
    // Appending starts behind the hole, at the offset that end holds; the entries below record
    // that offset, so the two must stay in step.
    std::ofstream out(path, std::ios::binary | std::ios::app);
    for (const CraftedPhoto& photo : after) {
        const auto size = static_cast<std::int32_t>(photo.data.size());
        const Bytes next = craftEntry(photo.name, size, plainSum(photo.data), photo.date, photo.time,
                                      static_cast<std::int32_t>(end));
        out.write(reinterpret_cast<const char*>(next.data()), static_cast<std::streamsize>(next.size()));
        out.write(reinterpret_cast<const char*>(photo.data.data()), static_cast<std::streamsize>(photo.data.size()));
        end += static_cast<std::int64_t>(next.size()) + size;
    }
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

Bytes fileStart(const std::string& path, std::size_t count)
{
    std::ifstream in(path, std::ios::binary);
    Bytes bytes(count);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
    // A short read leaves the rest of the buffer unused, and gcount says how much came; a file
    // that cannot be opened gives no bytes.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

bool holdsExactly(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> block(1 << 20);
    std::size_t at = 0;
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        // The length is tested first, so memcmp stays inside bytes; at never passes bytes.size(),
        // so the subtraction cannot wrap.
        if (got > bytes.size() - at || std::memcmp(block.data(), bytes.data() + at, got) != 0)
            return false;
        at += got;
    }
    // Only a read that reached the end sets eof, so a missing file does not equal an empty vector.
    return in.eof() && at == bytes.size();
}

namespace {

bool temporaryPastLength(const std::string& folder, std::int64_t pastLength, const std::vector<std::string>& leftovers)
{
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(".kestrova-", 0) != 0 || std::find(leftovers.begin(), leftovers.end(), name) != leftovers.end())
            continue;
        const std::uintmax_t size = fs::file_size(entry.path(), ignored);
        // A temporary can be renamed or removed between the listing and this call; the error then
        // skips it. file_size clears the error when it succeeds, so one lost file does not hide
        // the next.
        if (!ignored && static_cast<std::int64_t>(size) > pastLength)
            return true;
    }
    return false;
}

// An unnamed file shows in /proc as a name in its folder followed by " (deleted)".
bool unnamedPastLength(pid_t program, const std::string& folder, std::int64_t pastLength)
{
    std::error_code ignored;
    const std::string descriptors = "/proc/" + std::to_string(program) + "/fd";
    // The links in /proc hold resolved paths, so the folder is resolved too. The slash keeps
    // /tmp/ab from counting as inside /tmp/a.
    const std::string inFolder = fs::weakly_canonical(folder, ignored).string() + "/";
    const std::string deleted = " (deleted)";
    for (const fs::directory_entry& entry : fs::directory_iterator(descriptors, ignored)) {
        const std::string target = fs::read_symlink(entry.path(), ignored).string();
        if (ignored || target.rfind(inFolder, 0) != 0 || target.size() < deleted.size() ||
            target.compare(target.size() - deleted.size(), deleted.size(), deleted) != 0)
            continue;
        // The size is asked through the descriptor's link, which leads to the open file itself;
        // the link's text names no file that could be looked up.
        const std::uintmax_t size = fs::file_size(entry.path(), ignored);
        if (!ignored && static_cast<std::int64_t>(size) > pastLength)
            return true;
    }
    return false;
}

}  // namespace

bool waitForCopyUnderWay(pid_t program, const std::string& folder, std::int64_t pastLength,
                         const std::vector<std::string>& leftovers, double secondsAllowed)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(secondsAllowed);
    // The program keeps running while it is watched, so the copy must be long enough to be still
    // under way when the caller acts on true. With no seconds allowed, nothing is looked at and
    // the answer is false.
    while (std::chrono::steady_clock::now() < deadline) {
        if (temporaryPastLength(folder, pastLength, leftovers) || unnamedPastLength(program, folder, pastLength))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

}  // namespace kestrova::testing
