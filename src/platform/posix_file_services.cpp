// The file services on POSIX. Bytes pass unchanged; paths have no length limit.
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos_stamp.h"
#include "platform/file_services.h"
#include "platform/interrupts.h"
#include "platform/path_parts.h"

namespace kestrova::platform {
namespace {

// openFile takes this mode when its caller gives none. With a umask of 022 a new file gets 0666 &
// ~022 = 0644.
constexpr mode_t newFileMode = 0666;  // narrowed by the user's umask

// A short count from the system is passed on as it is; only an
// interruption by a signal is retried.
template <typename Transfer>
long retryingTransfer(Transfer transfer)
{
    // The loop ends on a count, zero included, or on an error other than EINTR. In the error case
    // errno is still the system's, so callers can read it after the -1.
    for (;;) {
        const ssize_t moved = transfer();
        if (moved >= 0)
            return static_cast<long>(moved);
        if (errno != EINTR)
            return -1;
    }
}

// A signal the program handles (the terminal's stop and frame timers) may
// cut a call short on some file systems; the call is simply made again.
template <typename Call>
int untilNotInterrupted(Call call)
{
    int result = 0;
    // errno is looked at only after a negative result, because a successful call may leave an old
    // EINTR there. The last failure's errno stays readable for the caller.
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
    // Seeded once per run and then advanced by each call, so the retry loops that call this get a
    // new name each time. The process number is mixed in so that two processes given equal seeds
    // still differ.
    static std::mt19937 random(std::random_device{}() ^ static_cast<unsigned>(::getpid()));
    std::string name = ".kestrova-";
    // The array's size counts the closing zero byte, hence the minus one: the index runs from 0 to
    // 35. The finished name has 10 + 10 + 5 = 25 characters.
    for (int i = 0; i < 10; ++i)
        name += letters[random() % (sizeof letters - 1)];
    return name + ".part";
}

FileKind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return FileKind::regular;
    if (S_ISDIR(mode))
        return FileKind::folder;
    // Reached only for a status taken without following links, or for one of a link whose target
    // is missing.
    if (S_ISLNK(mode))
        return FileKind::symbolicLink;
    if (S_ISFIFO(mode))
        return FileKind::pipe;
    if (S_ISCHR(mode))
        return FileKind::characterDevice;
    if (S_ISBLK(mode))
        return FileKind::blockDevice;
    if (S_ISSOCK(mode))
        return FileKind::socket;
    return FileKind::unknown;
}

FileStatus statusFromStat(const struct stat& info)
{
    FileStatus status;
    status.kind = kindOf(info.st_mode);
    // Inode numbers are unique only within one file system, so the device number belongs to the
    // identity too.
    status.identity = FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
    // The mask drops the file type and keeps the permission bits with set-user-ID, set-group-ID
    // and sticky: a mode of 0100644 becomes 0644.
    status.permissions = static_cast<std::uint32_t>(info.st_mode & 07777);
    status.owner = static_cast<std::uint32_t>(info.st_uid);
    status.group = static_cast<std::uint32_t>(info.st_gid);
    status.size = static_cast<std::int64_t>(info.st_size);
    return status;
}

// Where the caller may not link a descriptor by itself (AT_EMPTY_PATH needs
// a capability on many kernels), /proc/self/fd names it instead.
bool procDescriptorsAvailable()
{
    // Asked once and remembered for the rest of the run; /proc may not be mounted, for example in
    // a bare chroot.
    static const bool available = ::access("/proc/self/fd", X_OK) == 0;
    return available;
}

std::string descriptorPath(int descriptor) { return "/proc/self/fd/" + std::to_string(descriptor); }

// What name in folder (a descriptor, or AT_FDCWD for a path) leads to, as
// a listing gives it; empty when nothing has that name (any longer).
std::optional<FolderEntry> entryAt(int folder, const std::string& name, const std::string& path)
{
    struct stat info {};
    // The link is followed first. If that fails, the second call looks at the name itself, so a
    // link whose target is gone is still listed, as a symbolicLink, and nullopt is left for a name
    // that cannot be looked up at all.
    if (::fstatat(folder, path.c_str(), &info, 0) != 0 &&
        ::fstatat(folder, path.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    const FileKind kind = kindOf(info.st_mode);
    // Only a regular file has a size worth showing; a folder's or a device's st_size is replaced
    // by 0.
    return FolderEntry{name, kind, kind == FileKind::regular ? static_cast<std::int64_t>(info.st_size) : 0};
}

std::optional<FileKind> kindOfEntry(unsigned char type)
{
    switch (type) {
    case DT_REG:
        return FileKind::regular;
    case DT_DIR:
        return FileKind::folder;
    case DT_FIFO:
        return FileKind::pipe;
    case DT_CHR:
        return FileKind::characterDevice;
    case DT_BLK:
        return FileKind::blockDevice;
    case DT_SOCK:
        return FileKind::socket;
    // DT_LNK and DT_UNKNOWN both end here, which sends listFolder to entryAt for that name.
    default:
        return std::nullopt;
    }
}

// As many links as the system follows in one path.
constexpr int linksFollowed = 40;

// What a link says, as it says it.
std::optional<std::string> linkText(int folder, const std::string& name)
{
    std::string text(256, '\0');
    for (;;) {
        const ssize_t length = ::readlinkat(folder, name.c_str(), text.data(), text.size());
        if (length < 0)
            return std::nullopt;
        // readlinkat cuts a long text off without an error and adds no zero byte, so a full buffer
        // may mean a cut text. A text of exactly 256 bytes fills the first buffer, is read again
        // into 512 and is then known to be whole.
        if (static_cast<std::size_t>(length) < text.size()) {
            text.resize(static_cast<std::size_t>(length));
            return text;
        }
        text.resize(text.size() * 2);
    }
}

// unique_ptr does not call this for a null pointer, so a failed opendir is never closed. closedir
// also ends the descriptor that dirfd gave out.
struct DirectoryCloser {
    void operator()(DIR* directory) const { ::closedir(directory); }
};
using DirectoryHolder = std::unique_ptr<DIR, DirectoryCloser>;

// Reads errno for a nonzero result, so it must come straight after the failed call, with nothing
// between that could change errno.
RenameOutcome linkOutcome(int result)
{
    if (result == 0)
        return RenameOutcome::renamed;
    return errno == EEXIST ? RenameOutcome::nameTaken : RenameOutcome::failed;
}

int openFile(int folder, const std::string& path, int flags, mode_t mode = newFileMode)
{
    // O_CLOEXEC is added to whatever the caller asks, so no descriptor opened here leaks into a
    // program started later. The mode matters only when the flags create a file.
    const int fd = untilNotInterrupted([&] { return ::openat(folder, path.c_str(), flags | O_CLOEXEC, mode); });
    return fd < 0 ? -1 : fd;
}

// Takes errno right after openFile has failed, so the reason travels with the handle and later
// calls cannot overwrite it.
Opened opened(int fd) { return Opened{fd, fd < 0 ? errno : 0}; }

// Files that are read are opened without waiting: a pipe or a device put in
// a photo's or an album's place must not hang the program. Regular files
// ignore the flag.
constexpr int neverWait = O_NONBLOCK | O_NOCTTY;

// Handles are plain descriptors, and whoever receives one must close it. Most methods report
// failure as -1, an empty optional or an outcome, and the system's reason is then read from errno.
// The methods ending in At take names relative to an open folder, so they keep working on that
// folder even if it is renamed meanwhile.
class PosixFileServices final : public FileServices {
public:
    Opened createFile(const std::string& path) override
    {
        // An existing file is emptied, not refused; createTemporaryAt is the one that insists on a
        // new name.
        return opened(openFile(AT_FDCWD, path, O_RDWR | O_CREAT | O_TRUNC | O_NOCTTY));
    }

    Opened openReadOnly(const std::string& path) override
    {
        return opened(openFile(AT_FDCWD, path, O_RDONLY | neverWait));
    }
    Opened openReadWrite(const std::string& path) override
    {
        return opened(openFile(AT_FDCWD, path, O_RDWR | neverWait));
    }
    Opened openReadOnlyAt(FolderHandle folder, const std::string& name) override
    {
        // With O_NOFOLLOW a name that is itself a link fails with ELOOP. followLinksAt can find
        // the link's end first.
        return opened(openFile(folder, name, O_RDONLY | O_NOFOLLOW | neverWait));
    }

    int close(FileHandle handle) override
    {
        // On Linux the descriptor is gone even when close reports EINTR.
        return ::close(handle) == 0 || errno == EINTR ? 0 : -1;
    }

    int remove(const std::string& path) override
    {
        // unlink takes away the name, or the link itself rather than its target. The contents stay
        // as long as a descriptor is open on them.
        return untilNotInterrupted([&] { return ::unlink(path.c_str()); }) == 0 ? 0 : -1;
    }

    long read(FileHandle handle, void* buffer, std::size_t count) override
    {
        return retryingTransfer([&] { return ::read(handle, buffer, count); });
    }

    long write(FileHandle handle, const void* buffer, std::size_t count) override
    {
        return retryingTransfer([&] { return ::write(handle, buffer, count); });
    }

    long readAt(FileHandle handle, std::int64_t offset, void* buffer, std::size_t count) override
    {
        // A regular file gives fewer bytes than asked only where it ends.
        auto* bytes = static_cast<unsigned char*>(buffer);
        // Asked for 100 bytes at offset 50 of a 120-byte file, the first turn gets 70, the second
        // reads at 120 and gets 0, and the result is 70. An error after some bytes gives -1, so a
        // count below the one asked means the end of the file.
        std::size_t got = 0;
        while (got < count) {
            const auto at = static_cast<off_t>(offset + static_cast<std::int64_t>(got));
            const long moved = retryingTransfer([&] { return ::pread(handle, bytes + got, count - got, at); });
            if (moved < 0)
                return -1;
            if (moved == 0)
                break;
            got += static_cast<std::size_t>(moved);
        }
        return static_cast<long>(got);
    }

    long writeAt(FileHandle handle, std::int64_t offset, const void* buffer, std::size_t count) override
    {
        // A short write is followed by another, which tells why it fell short.
        const auto* bytes = static_cast<const unsigned char*>(buffer);
        // Either the whole count is written or the result is -1, though earlier turns may already
        // have changed the file. A count of 0 makes no call and returns 0.
        std::size_t put = 0;
        while (put < count) {
            const auto at = static_cast<off_t>(offset + static_cast<std::int64_t>(put));
            const long moved = retryingTransfer([&] { return ::pwrite(handle, bytes + put, count - put, at); });
            if (moved <= 0) {
                // A write that moves nothing is no error to the system and sets no errno, so a
                // reason is supplied here; otherwise the caller would read an old one.
                if (moved == 0)
                    errno = ENOSPC;
                return -1;
            }
            put += static_cast<std::size_t>(moved);
        }
        return static_cast<long>(put);
    }

    std::int64_t seek(FileHandle handle, std::int64_t offset, SeekOrigin origin) override
    {
        const int whence = origin == SeekOrigin::start ? SEEK_SET : origin == SeekOrigin::current ? SEEK_CUR : SEEK_END;
        off_t position = ::lseek(handle, static_cast<off_t>(offset), whence);
        // The result is the new position counted from the start of the file, whatever the origin
        // was.
        return position < 0 ? -1 : static_cast<std::int64_t>(position);
    }

    // A length beyond the present end makes the file longer, and the added part reads as zeros.
    int truncate(FileHandle handle, std::int64_t length) override
    {
        return untilNotInterrupted([&] { return ::ftruncate(handle, static_cast<off_t>(length)); }) == 0 ? 0 : -1;
    }

    // Only a hint: FALLOC_FL_KEEP_SIZE leaves the file's visible size alone, and the result is
    // dropped, so a later write may still find the disk full.
    void reserve(FileHandle handle, std::int64_t offset, std::int64_t length) override
    {
        // Blocks taken at once rather than page by page make a long copy
        // markedly cheaper on ext4; a file system without it simply says no.
        ::fallocate(handle, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(offset), static_cast<off_t>(length));
    }

    // Starts writing the range's changed pages to disk without waiting for them to arrive. It
    // promises nothing about a power cut; flushData is still needed for that.
    void startWriteBack(FileHandle handle, std::int64_t offset, std::int64_t length) override
    {
        ::sync_file_range(handle, static_cast<off_t>(offset), static_cast<off_t>(length), SYNC_FILE_RANGE_WRITE);
    }

    int flushData(FileHandle handle) override
    {
        // fdatasync waits for the contents and for the metadata needed to read them back, such as
        // the size, but may leave out the timestamps. A new name in a folder needs flushFolder as
        // well.
        return untilNotInterrupted([&] { return ::fdatasync(handle); }) == 0 ? 0 : -1;
    }

    std::optional<FileStatus> statusOf(FileHandle handle) override
    {
        struct stat info {};
        if (::fstat(handle, &info) != 0)
            return std::nullopt;
        return statusFromStat(info);
    }

    int setPermissions(FileHandle handle, std::uint32_t permissions) override
    {
        // fchmod ignores the umask, so the bits are set exactly as given, unlike the mode of a
        // newly created file.
        return untilNotInterrupted([&] { return ::fchmod(handle, static_cast<mode_t>(permissions & 07777)); }) == 0 ? 0 : -1;
    }

    // A change of owner can clear the set-user-ID and set-group-ID bits, so permissions that carry
    // them have to be set after this call.
    int setOwner(FileHandle handle, std::uint32_t owner, std::uint32_t group) override
    {
        if (untilNotInterrupted([&] { return ::fchown(handle, owner, group); }) == 0)
            return 0;
        // An ordinary user may not give a file away but may set a group they belong to. The user
        // id -1 means unchanged, so at least the group is tried; the result stays -1 because the
        // owner was not set.
        untilNotInterrupted([&] { return ::fchown(handle, static_cast<uid_t>(-1), group); });
        return -1;
    }

    std::optional<DosStamp> getStamp(FileHandle handle) override
    {
        struct stat info {};
        if (::fstat(handle, &info) != 0)
            return std::nullopt;
        // Whole seconds only; the fraction of the modification time is dropped.
        return stampFromTime(info.st_mtim.tv_sec);
    }

    int setStamp(FileHandle handle, DosStamp stamp) override
    {
        std::optional<std::time_t> when = timeFromStamp(stamp);
        if (!when)
            return -1;
        // The first entry is the access time and the second the modification time; both get the
        // stamp.
        const struct timespec times[2] = {{*when, 0}, {*when, 0}};
        return untilNotInterrupted([&] { return ::futimens(handle, times); }) == 0 ? 0 : -1;
    }

    std::optional<std::vector<FolderEntry>> listFolder(const std::string& path) override
    {
        const DirectoryHolder directory(::opendir(path.empty() ? "." : path.c_str()));
        if (!directory)
            return std::nullopt;
        std::vector<FolderEntry> entries;
        while (const dirent* found = ::readdir(directory.get())) {
            if (namesFolderItself(found->d_name))
                continue;
            // The kind as the folder itself tells it; only a link (followed)
            // or a file system that does not tell is asked name by name.
            const std::optional<FileKind> told = kindOfEntry(found->d_type);
            if (told) {
                // The folder does not tell sizes, and asking for each file would cost a system
                // call per name, so a regular file carries sizeNotRead until folderEntry is asked
                // about it.
                entries.push_back({found->d_name, *told, *told == FileKind::regular ? sizeNotRead : 0});
            } else if (std::optional<FolderEntry> entry = entryAt(::dirfd(directory.get()), found->d_name, found->d_name)) {
                entries.push_back(std::move(*entry));
            }
        }
        return entries;
    }

    std::optional<FolderEntry> folderEntry(const std::string& path, const std::string& name) override
    {
        return entryAt(AT_FDCWD, name, joinPath(path, name));
    }

    FolderHandle openFolder(const std::string& path) override
    {
        // O_DIRECTORY makes anything but a folder fail with ENOTDIR. An empty path stands for the
        // current folder, as in listFolder.
        return openFile(AT_FDCWD, path.empty() ? "." : path, O_RDONLY | O_DIRECTORY);
    }

    int flushFolder(FolderHandle folder) override
    {
        return untilNotInterrupted([&] { return ::fsync(folder); }) == 0 ? 0 : -1;
    }

    std::optional<FileStatus> statusAt(FolderHandle folder, const std::string& name, bool followLinks) override
    {
        struct stat info {};
        if (::fstatat(folder, name.c_str(), &info, followLinks ? 0 : AT_SYMLINK_NOFOLLOW) != 0)
            return std::nullopt;
        return statusFromStat(info);
    }

    // Follows links one at a time and returns the folder and name where the chain ends. That name
    // must exist and is not a link itself. The returned folder descriptor belongs to the caller,
    // who must close it; on failure none is left open and errno holds the reason.
    std::optional<LinkEnd> followLinksAt(FolderHandle folder, const std::string& name) override
    {
        // Works on a duplicate, because the loop closes end.folder at each step and the caller's
        // own descriptor must stay open.
        LinkEnd end{::fcntl(folder, F_DUPFD_CLOEXEC, 0), name};
        int reason = end.folder < 0 ? errno : ELOOP;  // ELOOP: too many links
        // The bound is inclusive because the turn after the last link must still look at what it
        // led to: a chain of 40 links ends well on the turn where link is 40, while one of 41 runs
        // out and gives ELOOP.
        for (int link = 0; end.folder >= 0 && link <= linksFollowed; ++link) {
            struct stat info {};
            if (::fstatat(end.folder, end.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
                reason = errno;
                break;
            }
            if (!S_ISLNK(info.st_mode))
                return end;
            const std::optional<std::string> text = linkText(end.folder, end.name);
            const PathParts next = text ? splitPath(*text) : PathParts{};
            // The name is empty when the link could not be read, and errno then tells why, or when
            // its text has no last part to open, which is reported as EISDIR.
            if (next.name.empty()) {
                reason = text ? EISDIR : errno;
                break;
            }
            // A relative link's text goes on from the folder that holds the link.
            const int nextFolder = openFile(end.folder, next.folder, O_RDONLY | O_DIRECTORY);
            // Noted before the close below, which could change errno.
            if (nextFolder < 0)
                reason = errno;
            ::close(end.folder);
            // After a failed open end.folder is -1 here, which ends the loop and keeps the close
            // after it from running.
            end = LinkEnd{nextFolder, next.name};
        }
        if (end.folder >= 0)
            ::close(end.folder);
        // Set last, since the close just above may overwrite errno.
        errno = reason;
        return std::nullopt;
    }

    FileHandle createTemporaryAt(FolderHandle folder, std::string& nameOut) override
    {
        // Stays in scope until the function returns, so creating the file and registering its name
        // fall under the same hold.
        const InterruptsHeld held;
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = hiddenTemporaryName();
            // O_EXCL refuses a name that exists, even as a dangling link, so nobody else's file is
            // opened. Mode 0600 keeps the unfinished file to its owner.
            FileHandle handle = openFile(folder, name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY, 0600);
            if (handle >= 0) {
                registerTemporary(folder, name);
                nameOut = name;
                return handle;
            }
            // Only a taken name is worth another try; a full disk or a forbidden folder would fail
            // the same way 100 times.
            if (errno != EEXIST)
                return -1;
        }
        return -1;
    }

    FileHandle createUnnamedAt(FolderHandle folder) override
    {
        // Asked beforehand because nameUnnamedAt may need /proc to give the file a name; without
        // it the contents could be written and then never be linked.
        if (!procDescriptorsAvailable())
            return -1;
        // O_TMPFILE makes a file without a name in the folder's file system, which vanishes when
        // its last descriptor closes. O_EXCL must not be added here, as it would forbid linking
        // the file later.
        return openFile(folder, ".", O_TMPFILE | O_RDWR);
    }

    RenameOutcome nameUnnamedAt(FileHandle handle, FolderHandle folder, const std::string& name) override
    {
        // Shared by all calls: once the direct way has been refused, later calls go straight to
        // the /proc path.
        static bool emptyPathRefused = false;
        if (!emptyPathRefused) {
            if (untilNotInterrupted([&] { return ::linkat(handle, "", folder, name.c_str(), AT_EMPTY_PATH); }) == 0)
                return RenameOutcome::renamed;
            // A taken name or another plain failure is final and is reported at once. ENOENT and
            // EPERM are how the system refuses AT_EMPTY_PATH, so those two go on to the second
            // way.
            if (errno != ENOENT && errno != EPERM)
                return linkOutcome(-1);
            emptyPathRefused = true;
        }
        const std::string path = descriptorPath(handle);
        // AT_SYMLINK_FOLLOW is needed because the /proc entry is a link; without it linkat would
        // try to link that entry and not the open file.
        return linkOutcome(untilNotInterrupted(
            [&] { return ::linkat(AT_FDCWD, path.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW); }));
    }

    int nameUnnamedTemporaryAt(FileHandle handle, FolderHandle folder, std::string& nameOut) override
    {
        const InterruptsHeld held;
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = hiddenTemporaryName();
            switch (nameUnnamedAt(handle, folder, name)) {
            case RenameOutcome::renamed:
                registerTemporary(folder, name);
                nameOut = name;
                return 0;
            case RenameOutcome::nameTaken:
                // Leaves only the switch, so the loop goes on with a fresh name.
                break;
            case RenameOutcome::failed:
                return -1;
            }
        }
        return -1;
    }

    int removeAt(FolderHandle folder, const std::string& name) override
    {
        if (untilNotInterrupted([&] { return ::unlinkat(folder, name.c_str(), 0); }) != 0)
            return -1;
        // Done only after the removal succeeded; a file that could not be removed stays
        // registered.
        forgetTemporary(folder, name);
        return 0;
    }

    int makeFolderAt(FolderHandle folder, const std::string& name) override
    {
        return untilNotInterrupted([&] { return ::mkdirat(folder, name.c_str(), 0777); }) == 0 ? 0 : -1;
    }

    int renameAt(FolderHandle folder, const std::string& from, const std::string& to) override
    {
        // Replaces an existing file called to in one step, so that name leads to either the old or
        // the new file at each moment.
        if (untilNotInterrupted([&] { return ::renameat(folder, from.c_str(), folder, to.c_str()); }) != 0)
            return -1;
        // The contents now live under the name to, so the old name must no longer count as a
        // temporary.
        forgetTemporary(folder, from);
        return 0;
    }

    RenameOutcome renameIfFreeAt(FolderHandle folder, const std::string& from, const std::string& to) override
    {
        if (untilNotInterrupted([&] {
                return ::renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE);
            }) == 0) {
            forgetTemporary(folder, from);
            return RenameOutcome::renamed;
        }
        if (errno == EEXIST)
            return RenameOutcome::nameTaken;
        // EINVAL means the file system does not know RENAME_NOREPLACE and ENOSYS that the kernel
        // lacks the call; other errors are real failures.
        if (errno != EINVAL && errno != ENOSYS)
            return RenameOutcome::failed;
        // A file system that cannot refuse by itself: asked first, then renamed.
        struct stat info {};
        // Links are not followed, so a link whose target is missing still counts as a taken name.
        if (::fstatat(folder, to.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0)
            return RenameOutcome::nameTaken;
        return renameAt(folder, from, to) == 0 ? RenameOutcome::renamed : RenameOutcome::failed;
    }

    // Swaps the two names in one step; both must exist, and there is no fallback where the system
    // cannot do it. The register of temporaries is not touched, so a registered from stays
    // registered although it now holds the other file.
    int exchangeAt(FolderHandle folder, const std::string& from, const std::string& to) override
    {
        return untilNotInterrupted([&] {
                   return ::renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_EXCHANGE);
               }) == 0
                   ? 0
                   : -1;
    }

};

PosixFileServices posixServices;
// What fileServices hands out. It is never null: it starts at the POSIX services and is otherwise
// set only from a reference or back to an earlier value.
FileServices* currentServices = &posixServices;

}  // namespace

FileServices& posixFileServices() { return posixServices; }

bool nothingNamed(SystemError error) { return error == ENOENT; }

bool Opened::nothingNamed() const { return platform::nothingNamed(error); }

std::uint32_t newFilePermissions()
{
    // The umask can only be read by setting it, and is put back at once; the
    // program has one thread, so no file is made meanwhile under the wrong mask.
    static const std::uint32_t permissions = [] {
        const mode_t mask = ::umask(022);
        ::umask(mask);
        // Worked out on the first call and kept, so a later change of the umask is not seen. A
        // mask of 077 gives 0666 & ~077 = 0600.
        return static_cast<std::uint32_t>(newFileMode & ~mask);
    }();
    return permissions;
}

std::uint32_t effectiveUser() { return static_cast<std::uint32_t>(::geteuid()); }

FileHandle standardOutput() { return STDOUT_FILENO; }

FileServices& fileServices() { return *currentServices; }

// The replacement is not owned and must outlive this object. Nested scopes must end in reverse
// order, because each puts back the services it found.
ScopedFileServices::ScopedFileServices(FileServices& replacement) : previous_(currentServices)
{
    currentServices = &replacement;
}
ScopedFileServices::~ScopedFileServices() { currentServices = previous_; }

}  // namespace kestrova::platform
