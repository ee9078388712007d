#pragma once
// The file services the album store runs on: one small layer with the
// meaning of the classic PC file services, so the store never touches the
// operating system itself and tests can put a faulty layer in its place.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrova::platform {

// Handles are small non-negative integers; -1 means failure everywhere.
// A call that fails leaves the system's reason in errno (a layer of our own
// sets one too), for the caller to take at once.
using FileHandle = int;

// The system's reason a call failed: an errno value, 0 when none was given.
using SystemError = int;

// What an open by path gives: a handle, or the system's reason for none.
struct Opened {
    FileHandle handle = -1;
    SystemError error = 0;
    bool isOpen() const { return handle >= 0; }
    bool nothingNamed() const;  // nothing has the name
};

// Whether a look-up by name that failed with this reason found nothing
// there; any other reason leaves it unknown what has the name.
bool nothingNamed(SystemError error);

enum class SeekOrigin { start, current, end };

// A file's last-write stamp in the packed PC forms:
// date bits 15-9 year-1980, 8-5 month, 4-0 day;
// time bits 15-11 hour, 10-5 minute, 4-0 seconds/2.
struct DosStamp {
    std::uint16_t date = 0;
    std::uint16_t time = 0;
    bool operator==(const DosStamp&) const = default;
};

// Which file a handle or a name refers to, so that a name can be told to be
// the very file that is open.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// What kind of object a name or a handle stands for.
enum class FileKind { regular, folder, symbolicLink, pipe, characterDevice, blockDevice, socket, unknown };

struct FileStatus {
    FileKind kind = FileKind::unknown;
    FileIdentity identity;
    std::uint32_t permissions = 0;  // the permission bits (and set-id and sticky bits)
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
    std::int64_t size = 0;

    // A regular file without its owner's write permission: the form the
    // classic read-only attribute takes here, so it holds for root too.
    bool readOnly() const { return kind == FileKind::regular && (permissions & 0200) == 0; }
    // A folder anyone may write to, where only owners may remove or rename
    // (the sticky bit), as /tmp is.
    bool sharedSticky() const { return kind == FileKind::folder && (permissions & 01002) == 01002; }
};

// One entry of a folder, as a listing gives it.
inline constexpr std::int64_t sizeNotRead = -1;

struct FolderEntry {
    std::string name;
    // What the entry leads to, links followed; symbolicLink for a link that leads nowhere.
    FileKind kind = FileKind::unknown;
    // Of a regular file (0 for anything else); a listing may leave it
    // sizeNotRead, since reading every size costs a call a name.
    std::int64_t size = 0;
    bool operator==(const FolderEntry&) const = default;
};

// How a rename or a link that must not replace anything went.
enum class RenameOutcome {
    renamed,
    nameTaken,  // something has the new name; nothing was changed
    failed,
};

// A folder opened once. Names given with it are looked up in that folder
// alone, whatever later happens to the path it was opened by, and their last
// step is never followed through a link unless a call says so.
using FolderHandle = int;

// A name in a folder, as followLinksAt gives it: the caller owns the handle.
struct LinkEnd {
    FolderHandle folder = -1;
    std::string name;
};

// A relative path is taken from the current folder itself, as the system
// takes it: a folder may lie deeper than any absolute path can name, so no
// call makes one of it.
class FileServices {
public:
    virtual ~FileServices() = default;

    // Create a new file or cut an existing one to zero length; read-write.
    virtual Opened createFile(const std::string& path) = 0;
    // Opening never waits (a pipe or a device answers at once); what was
    // opened is told by statusOf.
    virtual Opened openReadOnly(const std::string& path) = 0;
    virtual Opened openReadWrite(const std::string& path) = 0;
    // The file of that name in folder, for reading, as openReadOnly opens
    // one; a link there is not followed (ELOOP).
    virtual Opened openReadOnlyAt(FolderHandle folder, const std::string& name) = 0;
    virtual int close(FileHandle handle) = 0;
    virtual int remove(const std::string& path) = 0;

    // At the file's position, for what has none (a pipe, standard output):
    // bytes moved (possibly fewer than asked), or -1.
    virtual long read(FileHandle handle, void* buffer, std::size_t count) = 0;
    virtual long write(FileHandle handle, const void* buffer, std::size_t count) = 0;
    // At offset, leaving the file's position alone (pread): up to count
    // bytes, fewer only where the file ends; or -1.
    virtual long readAt(FileHandle handle, std::int64_t offset, void* buffer, std::size_t count) = 0;
    // At offset, leaving the file's position alone (pwrite): all count bytes,
    // or -1 (ENOSPC for a full disk), with what went out before left there.
    virtual long writeAt(FileHandle handle, std::int64_t offset, const void* buffer, std::size_t count) = 0;

    // The new position from the file's start, or -1. Moving past the end is allowed.
    virtual std::int64_t seek(FileHandle handle, std::int64_t offset, SeekOrigin origin) = 0;
    virtual int truncate(FileHandle handle, std::int64_t length) = 0;
    // Asks the file system to set room aside for length bytes from offset,
    // without changing the file's length; a hint that may be refused.
    virtual void reserve(FileHandle handle, std::int64_t offset, std::int64_t length) = 0;
    // Asks the system to start writing length bytes from offset to the disk
    // without waiting for them (sync_file_range), so that a later flushData
    // finds little left to do. A hint that may be refused, never a flush: a
    // power cut may still lose these bytes.
    virtual void startWriteBack(FileHandle handle, std::int64_t offset, std::int64_t length) = 0;
    // Puts the file's bytes on the disk (fdatasync), so that a power cut
    // cannot lose them. 0, or -1.
    virtual int flushData(FileHandle handle) = 0;

    virtual std::optional<FileStatus> statusOf(FileHandle handle) = 0;
    // Only the permission bits of FileStatus::permissions are taken.
    virtual int setPermissions(FileHandle handle, std::uint32_t permissions) = 0;
    // Gives the file this owner and group, or failing that this group; 0 when
    // both were taken, -1 otherwise (an ordinary user may not give files away).
    virtual int setOwner(FileHandle handle, std::uint32_t owner, std::uint32_t group) = 0;

    virtual std::optional<DosStamp> getStamp(FileHandle handle) = 0;
    virtual int setStamp(FileHandle handle, DosStamp stamp) = 0;

    // The entries of the folder at path (empty: the current one), in the
    // order the system gives them, without "." and "..". Empty when the
    // folder cannot be read.
    virtual std::optional<std::vector<FolderEntry>> listFolder(const std::string& path) = 0;
    // The entry of that name in the folder at path, as listFolder gives it,
    // looked up without reading the folder; empty when there is none.
    virtual std::optional<FolderEntry> folderEntry(const std::string& path, const std::string& name) = 0;

    // -1 when path is not a folder that can be opened.
    virtual FolderHandle openFolder(const std::string& path) = 0;
    // Puts the folder's own entries (names made, renamed, removed) on the
    // disk (fsync of the folder). 0, or -1.
    virtual int flushFolder(FolderHandle folder) = 0;
    // What name stands for in folder: the link itself, or with followLinks
    // what it leads to. Empty when nothing is found there.
    virtual std::optional<FileStatus> statusAt(FolderHandle folder, const std::string& name, bool followLinks) = 0;
    // Where name in folder leads, every link followed: the folder that holds
    // what it ends at, newly opened, and its name there. Each link is read
    // from the folder that holds it, so no path is built that could be
    // longer than the system takes. Empty when it leads nowhere (or to a
    // folder itself, as a link to ".." does).
    virtual std::optional<LinkEnd> followLinksAt(FolderHandle folder, const std::string& name) = 0;

    // Create a fresh file with a hidden unique name inside folder,
    // exclusively and for its owner alone; its name goes to nameOut.
    virtual FileHandle createTemporaryAt(FolderHandle folder, std::string& nameOut) = 0;
    // Create a fresh file inside folder that has no name yet (O_TMPFILE;
    // permissions as for any new file), so that nothing of it is left if the
    // program ends before it gets one; -1 where the file system cannot
    // (createTemporaryAt is the way there).
    virtual FileHandle createUnnamedAt(FolderHandle folder) = 0;
    // Give a file from createUnnamedAt a name (linkat), only if nothing has it yet.
    virtual RenameOutcome nameUnnamedAt(FileHandle handle, FolderHandle folder, const std::string& name) = 0;
    // Give a file from createUnnamedAt a hidden unique name inside folder,
    // as createTemporaryAt would; its name goes to nameOut. 0, or -1.
    virtual int nameUnnamedTemporaryAt(FileHandle handle, FolderHandle folder, std::string& nameOut) = 0;
    virtual int removeAt(FolderHandle folder, const std::string& name) = 0;
    // Make a folder of that name inside folder, with what any new folder
    // gets (all permissions less the umask). 0, or -1 (also when the name is taken).
    virtual int makeFolderAt(FolderHandle folder, const std::string& name) = 0;
    // Put a file under a new name in the same folder, replacing whatever had it.
    virtual int renameAt(FolderHandle folder, const std::string& from, const std::string& to) = 0;
    // The same, only if nothing has that name yet (RENAME_NOREPLACE).
    virtual RenameOutcome renameIfFreeAt(FolderHandle folder, const std::string& from, const std::string& to) = 0;
    // Swaps what the two names stand for in one step (RENAME_EXCHANGE), so
    // that what had `to` can be looked at under `from` and swapped back. 0, or
    // -1 (nothing changed; EINVAL where the file system cannot).
    virtual int exchangeAt(FolderHandle folder, const std::string& from, const std::string& to) = 0;
};

// The permissions a new file gets here: read and write for all, less the umask.
std::uint32_t newFilePermissions();

// The user the process acts for in the file system (its effective user id).
std::uint32_t effectiveUser();

// The process's standard output as a handle of the POSIX layer.
FileHandle standardOutput();

// The layer in use: the POSIX one unless a test has put another in place.
FileServices& fileServices();
FileServices& posixFileServices();

// Puts a layer in place for the lifetime of this object.
class ScopedFileServices {
public:
    explicit ScopedFileServices(FileServices& replacement);
    ~ScopedFileServices();
    ScopedFileServices(const ScopedFileServices&) = delete;
    ScopedFileServices& operator=(const ScopedFileServices&) = delete;

private:
    FileServices* previous_;
};

// Owns one handle (of a file or a folder) and closes it on every path unless released.
class FileHolder {
public:
    FileHolder() = default;
    explicit FileHolder(FileHandle handle) : handle_(handle) {}
    explicit FileHolder(Opened opened) : handle_(opened.handle) {}
    ~FileHolder() { reset(); }
    FileHolder(const FileHolder&) = delete;
    FileHolder& operator=(const FileHolder&) = delete;
    FileHolder(FileHolder&& other) noexcept : handle_(other.release()) {}
    FileHolder& operator=(FileHolder&& other) noexcept
    {
        if (this != &other) {
            reset();
            handle_ = other.release();
        }
        return *this;
    }

    FileHandle get() const { return handle_; }
    bool isOpen() const { return handle_ >= 0; }
    FileHandle release()
    {
        FileHandle handle = handle_;
        handle_ = -1;
        return handle;
    }
    // Closes now; the close result, 0 when nothing was open.
    int reset()
    {
        int result = 0;
        if (handle_ >= 0)
            result = fileServices().close(handle_);
        handle_ = -1;
        return result;
    }

private:
    FileHandle handle_ = -1;
};

}  // namespace kestrova::platform
