#pragma once
// A small file system held in memory behind the file services, for what a
// real disk cannot be made to do on demand: lose power at a chosen call and
// come back with only what had reached the disk. Every regular file keeps
// the bytes it has now and the bytes its last flush put on the disk; every
// folder keeps its entries now and its entries at its last flush.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/file_services.h"
#include "support/scratch_dir.h"

namespace kestrova::testing {

// What a power cut leaves of the names made, renamed or removed since a
// folder was last flushed.
enum class NamesSurvive {
    asAtTheCut,     // every change of names reached the disk, data or not: the worst case for data
    asLastFlushed,  // each folder comes back as its last flush left it
};

// What a power cut leaves of bytes written since a file was last flushed.
enum class UnflushedBytes {
    lost,     // the file has what its last flush left (nothing, if it never had one)
    garbage,  // the file keeps the length it had, filled with bytes nobody wrote
};

class MemoryFileServices final : public platform::FileServices {
public:
    // The ordinary user the process runs as; files it makes are theirs.
    static constexpr std::uint32_t userId = 1000;
    static constexpr std::uint32_t groupId = 1000;
    static constexpr platform::DosStamp defaultStamp{0x5A2C, 0x6B52};

    MemoryFileServices();
    ~MemoryFileServices() override;
    MemoryFileServices(const MemoryFileServices&) = delete;
    MemoryFileServices& operator=(const MemoryFileServices&) = delete;

    // Setting up: what these make is on the disk at once and is no cut point.
    // The folder a name goes into must exist (makeFolder makes every missing
    // one on its path) and the name must be free; otherwise the process
    // stops with the mistake on standard error.
    void makeFolder(const std::string& path);
    void makeFile(const std::string& path, Bytes bytes, std::uint32_t permissions = 0644,
                  platform::DosStamp stamp = defaultStamp);
    void makeLink(const std::string& path, const std::string& target);
    // A pipe, a device, a socket or a node of unknown kind.
    void makeNode(const std::string& path, platform::FileKind kind);
    void changeDirectory(const std::string& path);
    void setPrivileged(bool privileged) { privileged_ = privileged; }
    // As a file system without unnamed files: createUnnamedAt always fails.
    void refuseUnnamedFiles(bool refuse) { refuseUnnamed_ = refuse; }

    // Looking at what is there now, without a cut point and whatever the power.
    std::optional<Bytes> bytesOf(const std::string& path) const;  // links followed
    std::optional<platform::FileStatus> statusOfPath(const std::string& path, bool followLinks = false) const;
    std::optional<platform::DosStamp> stampOf(const std::string& path) const;  // links followed
    // Sorted, hidden names included; empty when path is no folder.
    std::vector<std::string> namesIn(const std::string& path) const;
    std::size_t openHandles() const { return handles_.size(); }

    // Everything now is on the disk.
    void settle();
    // Calls that change something counted so far: writes, truncations,
    // creations, links, renames, removals, flushes, and changes of
    // permissions, owner or stamp.
    long cutPoints() const { return changes_; }
    // The point-th such call (from 1) fails without effect, and so does every
    // call after it, reads and opens too; 0 never.
    void cutPowerAt(long point) { cutAt_ = point; }
    bool powerIsCut() const { return powerCut_; }
    // The machine starts again (whether or not the power was cut): every
    // handle is gone, files and folders are what the disk held, and calls
    // work again.
    void rebootAfterPowerCut(NamesSurvive names, UnflushedBytes bytes = UnflushedBytes::lost);

    platform::Opened createFile(const std::string& path) override;
    platform::Opened openReadOnly(const std::string& path) override;
    platform::Opened openReadWrite(const std::string& path) override;
    platform::Opened openReadOnlyAt(platform::FolderHandle folder, const std::string& name) override;
    int close(platform::FileHandle handle) override;
    int remove(const std::string& path) override;
    long read(platform::FileHandle handle, void* buffer, std::size_t count) override;
    long write(platform::FileHandle handle, const void* buffer, std::size_t count) override;
    long readAt(platform::FileHandle handle, std::int64_t offset, void* buffer, std::size_t count) override;
    long writeAt(platform::FileHandle handle, std::int64_t offset, const void* buffer, std::size_t count) override;
    std::int64_t seek(platform::FileHandle handle, std::int64_t offset, platform::SeekOrigin origin) override;
    int truncate(platform::FileHandle handle, std::int64_t length) override;
    void reserve(platform::FileHandle handle, std::int64_t offset, std::int64_t length) override;
    // A hint, never a flush: what it names stays as unflushed as before.
    void startWriteBack(platform::FileHandle handle, std::int64_t offset, std::int64_t length) override;
    int flushData(platform::FileHandle handle) override;
    std::optional<platform::FileStatus> statusOf(platform::FileHandle handle) override;
    int setPermissions(platform::FileHandle handle, std::uint32_t permissions) override;
    int setOwner(platform::FileHandle handle, std::uint32_t owner, std::uint32_t group) override;
    std::optional<platform::DosStamp> getStamp(platform::FileHandle handle) override;
    int setStamp(platform::FileHandle handle, platform::DosStamp stamp) override;
    std::optional<std::vector<platform::FolderEntry>> listFolder(const std::string& path) override;
    std::optional<platform::FolderEntry> folderEntry(const std::string& path, const std::string& name) override;
    platform::FolderHandle openFolder(const std::string& path) override;
    int flushFolder(platform::FolderHandle folder) override;
    std::optional<platform::FileStatus> statusAt(platform::FolderHandle folder, const std::string& name,
                                                 bool followLinks) override;
    std::optional<platform::LinkEnd> followLinksAt(platform::FolderHandle folder, const std::string& name) override;
    platform::FileHandle createTemporaryAt(platform::FolderHandle folder, std::string& nameOut) override;
    platform::FileHandle createUnnamedAt(platform::FolderHandle folder) override;
    platform::RenameOutcome nameUnnamedAt(platform::FileHandle handle, platform::FolderHandle folder,
                                          const std::string& name) override;
    int nameUnnamedTemporaryAt(platform::FileHandle handle, platform::FolderHandle folder,
                               std::string& nameOut) override;
    int removeAt(platform::FolderHandle folder, const std::string& name) override;
    int makeFolderAt(platform::FolderHandle folder, const std::string& name) override;
    int renameAt(platform::FolderHandle folder, const std::string& from, const std::string& to) override;
    platform::RenameOutcome renameIfFreeAt(platform::FolderHandle folder, const std::string& from,
                                           const std::string& to) override;
    int exchangeAt(platform::FolderHandle folder, const std::string& from, const std::string& to) override;

private:
    struct Node;
    using NodePtr = std::shared_ptr<Node>;

    // Where a path ends: the folder and the name in it, and what has that
    // name (null when nothing). A path that names a folder itself ("/", ".",
    // "..") has an empty name and no folder.
    struct Lookup {
        NodePtr folder;
        std::string name;
        NodePtr node;
    };

    struct OpenFile {
        NodePtr node;
        std::int64_t position = 0;
        bool writable = false;
    };

    // missing, when given, tells a step that names nothing from any other failure.
    std::optional<Lookup> lookUp(const NodePtr& start, const std::string& path, bool followLast,
                                 bool* missing = nullptr) const;
    std::optional<Lookup> lookUp(const NodePtr& start, const std::string& path, bool followLast, int& linksLeft,
                                 bool& missing) const;
    Lookup lookUpName(const std::string& path) const;  // for the set-up helpers
    NodePtr parentOf(const NodePtr& folder) const;
    bool mayAccess(const Node& node, std::uint32_t wanted) const;
    NodePtr newNode(platform::FileKind kind, std::uint32_t permissions);
    void linkDurably(const Lookup& where, const NodePtr& node);
    std::string hiddenName();
    platform::FileHandle addHandle(NodePtr node, bool writable);
    OpenFile* openFile(platform::FileHandle handle);
    template <typename Transfer>
    long atOffset(platform::FileHandle handle, std::int64_t offset, Transfer transfer);
    NodePtr folderOf(platform::FolderHandle folder);
    // What name in folder leads to, as a listing gives it; empty when nothing has that name.
    std::optional<platform::FolderEntry> entryIn(const NodePtr& folder, const std::string& name) const;
    // Counts one change; false when the power is (now) off.
    bool change();
    platform::FileHandle createHandle(const std::string& path);
    platform::Opened openExisting(const NodePtr& start, const std::string& path, bool writable, bool followLast);
    platform::RenameOutcome moveEntry(platform::FolderHandle folder, const std::string& from, const std::string& to,
                                      bool replace);

    NodePtr root_;
    NodePtr currentFolder_;
    std::map<platform::FileHandle, OpenFile> handles_;
    std::uint64_t lastNodeNumber_ = 0;
    std::minstd_rand nameRandom_{20250112};
    bool privileged_ = false;
    bool refuseUnnamed_ = false;
    long changes_ = 0;
    long cutAt_ = 0;
    bool powerCut_ = false;
};

}  // namespace kestrova::testing
