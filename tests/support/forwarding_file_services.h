/*
 * Gives test layers one place to step in: each override asks the virtual admit() and then either
 * calls the same operation on the object it wraps or returns that operation's own failure value.
 * That value is an Opened with handle -1, a plain -1, an empty optional or RenameOutcome::failed,
 * by return type; the two void operations just do nothing. Apart from the reference to the wrapped
 * object the class keeps no state, so counting and deciding belong to a derived class. An
 * operation overridden there has to ask admit() itself or go through the base version, but not
 * both, or it is counted twice.
 */
#pragma once
// The base of the test layers: every operation is passed to the layer below
// (the real one unless told otherwise), after admit() has let it through; an
// operation admit() refuses fails as that operation fails, without effect,
// with EIO as the system's reason.
#include <cerrno>

#include "platform/file_services.h"

namespace kestrova::testing {

class ForwardingFileServices : public platform::FileServices {
public:
    using FileHandle = platform::FileHandle;
    using FolderHandle = platform::FolderHandle;

    // The layer takes no ownership: it keeps a reference, so the object passed in has to outlive
    // it.
    explicit ForwardingFileServices(platform::FileServices& below = platform::posixFileServices()) : below_(below) {}

    platform::Opened createFile(const std::string& path) override
    {
        // The four operations that return an Opened carry the reason in the result itself. The
        // others return a bare failure value, so their EIO in errno has to come from the admit()
        // that refuses.
        return admit() ? below_.createFile(path) : platform::Opened{-1, EIO};
    }
    platform::Opened openReadOnly(const std::string& path) override
    {
        return admit() ? below_.openReadOnly(path) : platform::Opened{-1, EIO};
    }
    platform::Opened openReadWrite(const std::string& path) override
    {
        return admit() ? below_.openReadWrite(path) : platform::Opened{-1, EIO};
    }
    platform::Opened openReadOnlyAt(FolderHandle folder, const std::string& name) override
    {
        return admit() ? below_.openReadOnlyAt(folder, name) : platform::Opened{-1, EIO};
    }
    // A refused close does not reach the layer below, so the handle stays open there.
    int close(FileHandle handle) override { return admit() ? below_.close(handle) : -1; }
    int remove(const std::string& path) override { return admit() ? below_.remove(path) : -1; }
    long read(FileHandle handle, void* buffer, std::size_t count) override
    {
        // A refused read returns -1 and leaves the buffer alone; 0 would look like the end of the
        // file.
        return admit() ? below_.read(handle, buffer, count) : -1;
    }
    long write(FileHandle handle, const void* buffer, std::size_t count) override
    {
        return admit() ? below_.write(handle, buffer, count) : -1;
    }
    long readAt(FileHandle handle, std::int64_t offset, void* buffer, std::size_t count) override
    {
        return admit() ? below_.readAt(handle, offset, buffer, count) : -1;
    }
    long writeAt(FileHandle handle, std::int64_t offset, const void* buffer, std::size_t count) override
    {
        return admit() ? below_.writeAt(handle, offset, buffer, count) : -1;
    }
    std::int64_t seek(FileHandle handle, std::int64_t offset, platform::SeekOrigin origin) override
    {
        return admit() ? below_.seek(handle, offset, origin) : -1;
    }
    int truncate(FileHandle handle, std::int64_t length) override { return admit() ? below_.truncate(handle, length) : -1; }
    void reserve(FileHandle handle, std::int64_t offset, std::int64_t length) override
    {
        // With no result to return, a refusal shows only in the missing effect. The call still
        // passes admit(), so it takes a number in a layer that counts there.
        if (admit())
            below_.reserve(handle, offset, length);
    }
    void startWriteBack(FileHandle handle, std::int64_t offset, std::int64_t length) override
    {
        if (admit())
            below_.startWriteBack(handle, offset, length);
    }
    int flushData(FileHandle handle) override { return admit() ? below_.flushData(handle) : -1; }
    std::optional<platform::FileStatus> statusOf(FileHandle handle) override
    {
        return admit() ? below_.statusOf(handle) : std::nullopt;
    }
    int setPermissions(FileHandle handle, std::uint32_t permissions) override
    {
        return admit() ? below_.setPermissions(handle, permissions) : -1;
    }
    int setOwner(FileHandle handle, std::uint32_t owner, std::uint32_t group) override
    {
        return admit() ? below_.setOwner(handle, owner, group) : -1;
    }
    std::optional<platform::DosStamp> getStamp(FileHandle handle) override
    {
        return admit() ? below_.getStamp(handle) : std::nullopt;
    }
    int setStamp(FileHandle handle, platform::DosStamp stamp) override
    {
        return admit() ? below_.setStamp(handle, stamp) : -1;
    }
    std::optional<std::vector<platform::FolderEntry>> listFolder(const std::string& path) override
    {
        // An empty optional means that the listing failed; a folder without entries gives an
        // optional that holds an empty vector.
        return admit() ? below_.listFolder(path) : std::nullopt;
    }
    std::optional<platform::FolderEntry> folderEntry(const std::string& path, const std::string& name) override
    {
        return admit() ? below_.folderEntry(path, name) : std::nullopt;
    }
    FolderHandle openFolder(const std::string& path) override { return admit() ? below_.openFolder(path) : -1; }
    int flushFolder(FolderHandle folder) override { return admit() ? below_.flushFolder(folder) : -1; }
    std::optional<platform::FileStatus> statusAt(FolderHandle folder, const std::string& name, bool followLinks) override
    {
        return admit() ? below_.statusAt(folder, name, followLinks) : std::nullopt;
    }
    std::optional<platform::LinkEnd> followLinksAt(FolderHandle folder, const std::string& name) override
    {
        return admit() ? below_.followLinksAt(folder, name) : std::nullopt;
    }
    FileHandle createTemporaryAt(FolderHandle folder, std::string& nameOut) override
    {
        // nameOut is written by the layer below only, so after a refusal it still holds what the
        // caller put in; look at the handle before using it.
        return admit() ? below_.createTemporaryAt(folder, nameOut) : -1;
    }
    FileHandle createUnnamedAt(FolderHandle folder) override { return admit() ? below_.createUnnamedAt(folder) : -1; }
    platform::RenameOutcome nameUnnamedAt(FileHandle handle, FolderHandle folder, const std::string& name) override
    {
        // The refusal is failed and not nameTaken, so the caller does not take an injected fault
        // for a name already in use.
        return admit() ? below_.nameUnnamedAt(handle, folder, name) : platform::RenameOutcome::failed;
    }
    int nameUnnamedTemporaryAt(FileHandle handle, FolderHandle folder, std::string& nameOut) override
    {
        return admit() ? below_.nameUnnamedTemporaryAt(handle, folder, nameOut) : -1;
    }
    int removeAt(FolderHandle folder, const std::string& name) override
    {
        return admit() ? below_.removeAt(folder, name) : -1;
    }
    int makeFolderAt(FolderHandle folder, const std::string& name) override
    {
        return admit() ? below_.makeFolderAt(folder, name) : -1;
    }
    int renameAt(FolderHandle folder, const std::string& from, const std::string& to) override
    {
        return admit() ? below_.renameAt(folder, from, to) : -1;
    }
    platform::RenameOutcome renameIfFreeAt(FolderHandle folder, const std::string& from, const std::string& to) override
    {
        return admit() ? below_.renameIfFreeAt(folder, from, to) : platform::RenameOutcome::failed;
    }
    int exchangeAt(FolderHandle folder, const std::string& from, const std::string& to) override
    {
        return admit() ? below_.exchangeAt(folder, from, to) : -1;
    }

protected:
    // Called before every operation; one it refuses leaves EIO in errno.
    virtual bool admit() { return true; }
    // Lets a derived override reach the wrapped object directly, after it has asked admit()
    // itself.
    platform::FileServices& below() { return below_; }

private:
    platform::FileServices& below_;
};

}  // namespace kestrova::testing
