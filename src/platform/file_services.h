#pragma once
// The file services the album store runs on: one small layer with the
// meaning of the classic PC file services, so the store never touches the
// operating system itself and tests can put a faulty layer in its place.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace kestrova::platform {

// Handles are small non-negative integers; -1 means failure everywhere.
using FileHandle = int;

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

// How a rename that must not replace anything went.
enum class RenameOutcome {
    renamed,
    nameTaken,  // something has the new name; nothing was changed
    failed,
};

class FileServices {
public:
    virtual ~FileServices() = default;

    // Create a new file or cut an existing one to zero length; read-write.
    virtual FileHandle createFile(const std::string& path) = 0;
    // Create a fresh file with a hidden unique name inside directory
    // (exclusively, never through a link); its name goes to pathOut.
    virtual FileHandle createTemporary(const std::string& directory, std::string& pathOut) = 0;
    // Create a fresh file inside directory that has no name yet, so that
    // nothing of it is left if the program ends before it gets one; -1 where
    // the file system cannot (createTemporary is the way there).
    virtual FileHandle createUnnamed(const std::string& directory) = 0;
    // Give a file from createUnnamed a name, only if nothing has it yet.
    virtual RenameOutcome nameUnnamed(FileHandle handle, const std::string& path) = 0;
    // Give a file from createUnnamed a hidden unique name inside directory,
    // as createTemporary would; its name goes to pathOut. 0, or -1.
    virtual int nameUnnamedTemporary(FileHandle handle, const std::string& directory, std::string& pathOut) = 0;
    virtual FileHandle openReadOnly(const std::string& path) = 0;
    virtual FileHandle openReadWrite(const std::string& path) = 0;
    virtual int close(FileHandle handle) = 0;

    // Bytes moved (possibly fewer than asked), or -1.
    virtual long read(FileHandle handle, void* buffer, std::size_t count) = 0;
    virtual long write(FileHandle handle, const void* buffer, std::size_t count) = 0;

    // The new position from the file's start, or -1. Moving past the end is allowed.
    virtual std::int64_t seek(FileHandle handle, std::int64_t offset, SeekOrigin origin) = 0;
    virtual int truncate(FileHandle handle, std::int64_t length) = 0;
    // Asks the file system to set room aside for length bytes from offset,
    // without changing the file's length; a hint that may be refused.
    virtual void reserve(FileHandle handle, std::int64_t offset, std::int64_t length) = 0;

    virtual int remove(const std::string& path) = 0;
    // Put a file under a new name, replacing whatever file had it.
    virtual int rename(const std::string& from, const std::string& to) = 0;
    // Put a file under a new name only if nothing has that name yet.
    virtual RenameOutcome renameIfFree(const std::string& from, const std::string& to) = 0;

    // The absolute path of a name with its directory resolved; the last
    // component is kept as given. Empty when the directory does not exist.
    virtual std::optional<std::string> canonicalPath(const std::string& path) = 0;
    virtual std::optional<std::string> currentDirectory() = 0;

    virtual std::optional<DosStamp> getStamp(FileHandle handle) = 0;
    virtual int setStamp(FileHandle handle, DosStamp stamp) = 0;

    virtual std::optional<FileIdentity> identityOf(FileHandle handle) = 0;
    // The identities a name stands for: the entry itself and, for a link,
    // what it points to. Empty optionals where nothing is found.
    virtual std::optional<FileIdentity> identityOfName(const std::string& path, bool followLinks) = 0;

    // Whether something of that name exists that a new file may not take the
    // place of: a directory, or a file without its owner's write permission,
    // the form the classic read-only attribute takes here (so it holds for
    // root too). Creating over either failed on the classic system.
    virtual bool mayNotReplace(const std::string& path) = 0;
};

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

// Owns one handle and closes it on every path unless released.
class FileHolder {
public:
    FileHolder() = default;
    explicit FileHolder(FileHandle handle) : handle_(handle) {}
    ~FileHolder() { reset(); }
    FileHolder(const FileHolder&) = delete;
    FileHolder& operator=(const FileHolder&) = delete;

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
