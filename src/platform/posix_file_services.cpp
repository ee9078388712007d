// The file services on POSIX. Bytes pass unchanged; paths have no length limit.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos_stamp.h"
#include "platform/file_services.h"
#include "platform/interrupts.h"

namespace kestrova::platform {
namespace {

constexpr mode_t newFileMode = 0666;  // narrowed by the user's umask

long retryingTransfer(ssize_t (*transfer)(int, void*, size_t), int fd, void* buffer, std::size_t count)
{
    // A short count from the system is passed on as it is; only an
    // interruption by a signal is retried.
    for (;;) {
        ssize_t moved = transfer(fd, buffer, count);
        if (moved >= 0)
            return static_cast<long>(moved);
        if (errno != EINTR)
            return -1;
    }
}

ssize_t writeAdapter(int fd, void* buffer, size_t count) { return ::write(fd, buffer, count); }

// A signal the program handles (the terminal's stop and frame timers) may
// cut a call short on some file systems; the call is simply made again.
template <typename Call>
int untilNotInterrupted(Call call)
{
    int result = 0;
    do {
        result = call();
    } while (result < 0 && errno == EINTR);
    return result;
}

std::string hiddenTemporaryName()
{
    // Begins with a dot and ends neither in .ALB nor in .GIF, so that a file
    // left behind by a power cut is never taken for an album or a photo.
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 random(std::random_device{}() ^ static_cast<unsigned>(::getpid()));
    std::string name = ".kestrova-";
    for (int i = 0; i < 10; ++i)
        name += letters[random() % (sizeof letters - 1)];
    return name + ".part";
}

std::string joinDirectory(const std::string& directory, const std::string& name)
{
    if (directory.empty())
        return name;
    if (directory.back() == '/')
        return directory + name;
    return directory + "/" + name;
}

FileIdentity identityFromStat(const struct stat& info)
{
    return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

// Where the caller may not link a descriptor by itself (AT_EMPTY_PATH needs
// a capability on many kernels), /proc/self/fd names it instead.
bool procDescriptorsAvailable()
{
    static const bool available = ::access("/proc/self/fd", X_OK) == 0;
    return available;
}

RenameOutcome linkOutcome(int result)
{
    if (result == 0)
        return RenameOutcome::renamed;
    return errno == EEXIST ? RenameOutcome::nameTaken : RenameOutcome::failed;
}

class PosixFileServices final : public FileServices {
public:
    FileHandle createFile(const std::string& path) override
    {
        return openFile(path, O_RDWR | O_CREAT | O_TRUNC);
    }

    FileHandle createTemporary(const std::string& directory, std::string& pathOut) override
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string path = joinDirectory(directory, hiddenTemporaryName());
            FileHandle handle = openFile(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW);
            if (handle >= 0) {
                registerTemporary(path);
                pathOut = path;
                return handle;
            }
            if (errno != EEXIST)
                return -1;
        }
        return -1;
    }

    FileHandle createUnnamed(const std::string& directory) override
    {
        if (!procDescriptorsAvailable())
            return -1;
        return openFile(directory.empty() ? "." : directory, O_TMPFILE | O_RDWR);
    }

    RenameOutcome nameUnnamed(FileHandle handle, const std::string& path) override
    {
        static bool emptyPathRefused = false;
        if (!emptyPathRefused) {
            if (untilNotInterrupted([&] { return ::linkat(handle, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH); }) == 0)
                return RenameOutcome::renamed;
            if (errno != ENOENT && errno != EPERM)
                return linkOutcome(-1);
            emptyPathRefused = true;
        }
        const std::string descriptorPath = "/proc/self/fd/" + std::to_string(handle);
        return linkOutcome(untilNotInterrupted([&] {
            return ::linkat(AT_FDCWD, descriptorPath.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
        }));
    }

    int nameUnnamedTemporary(FileHandle handle, const std::string& directory, std::string& pathOut) override
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string path = joinDirectory(directory, hiddenTemporaryName());
            switch (nameUnnamed(handle, path)) {
            case RenameOutcome::renamed:
                registerTemporary(path);
                pathOut = path;
                return 0;
            case RenameOutcome::nameTaken:
                break;
            case RenameOutcome::failed:
                return -1;
            }
        }
        return -1;
    }

    FileHandle openReadOnly(const std::string& path) override { return openFile(path, O_RDONLY); }
    FileHandle openReadWrite(const std::string& path) override { return openFile(path, O_RDWR); }

    int close(FileHandle handle) override
    {
        // On Linux the descriptor is gone even when close reports EINTR.
        return ::close(handle) == 0 || errno == EINTR ? 0 : -1;
    }

    long read(FileHandle handle, void* buffer, std::size_t count) override
    {
        return retryingTransfer(::read, handle, buffer, count);
    }

    long write(FileHandle handle, const void* buffer, std::size_t count) override
    {
        return retryingTransfer(writeAdapter, handle, const_cast<void*>(buffer), count);
    }

    std::int64_t seek(FileHandle handle, std::int64_t offset, SeekOrigin origin) override
    {
        const int whence = origin == SeekOrigin::start ? SEEK_SET : origin == SeekOrigin::current ? SEEK_CUR : SEEK_END;
        off_t position = ::lseek(handle, static_cast<off_t>(offset), whence);
        return position < 0 ? -1 : static_cast<std::int64_t>(position);
    }

    int truncate(FileHandle handle, std::int64_t length) override
    {
        return untilNotInterrupted([&] { return ::ftruncate(handle, static_cast<off_t>(length)); }) == 0 ? 0 : -1;
    }

    void reserve(FileHandle handle, std::int64_t offset, std::int64_t length) override
    {
        // Blocks taken at once rather than page by page make a long copy
        // markedly cheaper on ext4; a file system without it simply says no.
        ::fallocate(handle, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(offset), static_cast<off_t>(length));
    }

    int remove(const std::string& path) override
    {
        if (untilNotInterrupted([&] { return ::unlink(path.c_str()); }) != 0)
            return -1;
        forgetTemporary(path);
        return 0;
    }

    int rename(const std::string& from, const std::string& to) override
    {
        if (untilNotInterrupted([&] { return ::rename(from.c_str(), to.c_str()); }) != 0)
            return -1;
        forgetTemporary(from);
        return 0;
    }

    RenameOutcome renameIfFree(const std::string& from, const std::string& to) override
    {
        if (untilNotInterrupted([&] {
                return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
            }) == 0) {
            forgetTemporary(from);
            return RenameOutcome::renamed;
        }
        if (errno == EEXIST)
            return RenameOutcome::nameTaken;
        if (errno != EINVAL && errno != ENOSYS)
            return RenameOutcome::failed;
        // A file system that cannot refuse by itself: asked first, then renamed.
        struct stat info {};
        if (::lstat(to.c_str(), &info) == 0)
            return RenameOutcome::nameTaken;
        return rename(from, to) == 0 ? RenameOutcome::renamed : RenameOutcome::failed;
    }

    std::optional<std::string> canonicalPath(const std::string& path) override
    {
        if (path.empty())
            return std::nullopt;
        const std::size_t slash = path.find_last_of('/');
        std::string directory = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
        std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        if (name.empty() || name == "." || name == "..") {
            directory = path;
            name.clear();
        }
        char* resolved = ::realpath(directory.c_str(), nullptr);
        if (!resolved)
            return std::nullopt;
        std::string result = resolved;
        std::free(resolved);
        if (name.empty())
            return result;
        return joinDirectory(result, name);
    }

    std::optional<std::string> currentDirectory() override
    {
        char* directory = ::getcwd(nullptr, 0);
        if (!directory)
            return std::nullopt;
        std::string result = directory;
        std::free(directory);
        return result;
    }

    std::optional<DosStamp> getStamp(FileHandle handle) override
    {
        struct stat info {};
        if (::fstat(handle, &info) != 0)
            return std::nullopt;
        return stampFromTime(info.st_mtim.tv_sec);
    }

    int setStamp(FileHandle handle, DosStamp stamp) override
    {
        std::optional<std::time_t> when = timeFromStamp(stamp);
        if (!when)
            return -1;
        const struct timespec times[2] = {{*when, 0}, {*when, 0}};
        return untilNotInterrupted([&] { return ::futimens(handle, times); }) == 0 ? 0 : -1;
    }

    std::optional<FileIdentity> identityOf(FileHandle handle) override
    {
        struct stat info {};
        if (::fstat(handle, &info) != 0)
            return std::nullopt;
        return identityFromStat(info);
    }

    std::optional<FileIdentity> identityOfName(const std::string& path, bool followLinks) override
    {
        struct stat info {};
        const int result = followLinks ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
        if (result != 0)
            return std::nullopt;
        return identityFromStat(info);
    }

    bool mayNotReplace(const std::string& path) override
    {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0)
            return false;
        return S_ISDIR(info.st_mode) || (S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR) == 0);
    }

private:
    static FileHandle openFile(const std::string& path, int flags)
    {
        const int fd = untilNotInterrupted([&] { return ::open(path.c_str(), flags | O_CLOEXEC, newFileMode); });
        return fd < 0 ? -1 : fd;
    }
};

PosixFileServices posixServices;
FileServices* currentServices = &posixServices;

}  // namespace

FileServices& posixFileServices() { return posixServices; }
FileServices& fileServices() { return *currentServices; }

ScopedFileServices::ScopedFileServices(FileServices& replacement) : previous_(currentServices)
{
    currentServices = &replacement;
}
ScopedFileServices::~ScopedFileServices() { currentServices = previous_; }

}  // namespace kestrova::platform
