#pragma once
// A file-service layer over the real one that records every read and write
// (which handle, how many bytes asked), to see how the store cuts its copies,
// and can look around before each write.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "platform/file_services.h"

namespace kestrova::testing {

class CountingFileServices final : public platform::FileServices {
public:
    using Transfer = std::pair<platform::FileHandle, std::size_t>;

    const std::vector<Transfer>& reads() const { return reads_; }
    const std::vector<Transfer>& writes() const { return writes_; }
    // The sizes asked for, in order, on one handle or on every other one.
    static std::vector<std::size_t> sizesOn(const std::vector<Transfer>& transfers, platform::FileHandle handle)
    {
        return select(transfers, handle, true);
    }
    // Called before every write.
    void beforeEachWrite(std::function<void()> look) { beforeWrite_ = std::move(look); }
    static std::vector<std::size_t> sizesOffHandle(const std::vector<Transfer>& transfers,
                                                   platform::FileHandle handle)
    {
        return select(transfers, handle, false);
    }

    platform::FileHandle createFile(const std::string& path) override { return real_.createFile(path); }
    platform::FileHandle createTemporary(const std::string& directory, std::string& pathOut) override
    {
        return real_.createTemporary(directory, pathOut);
    }
    platform::FileHandle openReadOnly(const std::string& path) override { return real_.openReadOnly(path); }
    platform::FileHandle openReadWrite(const std::string& path) override { return real_.openReadWrite(path); }
    int close(platform::FileHandle handle) override { return real_.close(handle); }
    long read(platform::FileHandle handle, void* buffer, std::size_t count) override
    {
        reads_.emplace_back(handle, count);
        return real_.read(handle, buffer, count);
    }
    long write(platform::FileHandle handle, const void* buffer, std::size_t count) override
    {
        writes_.emplace_back(handle, count);
        if (beforeWrite_)
            beforeWrite_();
        return real_.write(handle, buffer, count);
    }
    std::int64_t seek(platform::FileHandle handle, std::int64_t offset, platform::SeekOrigin origin) override
    {
        return real_.seek(handle, offset, origin);
    }
    int truncate(platform::FileHandle handle, std::int64_t length) override { return real_.truncate(handle, length); }
    int remove(const std::string& path) override { return real_.remove(path); }
    int rename(const std::string& from, const std::string& to) override { return real_.rename(from, to); }
    platform::RenameOutcome renameIfFree(const std::string& from, const std::string& to) override
    {
        return real_.renameIfFree(from, to);
    }
    platform::FileHandle createUnnamed(const std::string& directory) override
    {
        return real_.createUnnamed(directory);
    }
    platform::RenameOutcome nameUnnamed(platform::FileHandle handle, const std::string& path) override
    {
        return real_.nameUnnamed(handle, path);
    }
    int nameUnnamedTemporary(platform::FileHandle handle, const std::string& directory, std::string& pathOut) override
    {
        return real_.nameUnnamedTemporary(handle, directory, pathOut);
    }
    std::optional<std::string> canonicalPath(const std::string& path) override { return real_.canonicalPath(path); }
    std::optional<std::string> currentDirectory() override { return real_.currentDirectory(); }
    std::optional<platform::DosStamp> getStamp(platform::FileHandle handle) override { return real_.getStamp(handle); }
    int setStamp(platform::FileHandle handle, platform::DosStamp stamp) override
    {
        return real_.setStamp(handle, stamp);
    }
    std::optional<platform::FileIdentity> identityOf(platform::FileHandle handle) override
    {
        return real_.identityOf(handle);
    }
    std::optional<platform::FileIdentity> identityOfName(const std::string& path, bool followLinks) override
    {
        return real_.identityOfName(path, followLinks);
    }
    bool mayNotReplace(const std::string& path) override { return real_.mayNotReplace(path); }
    void reserve(platform::FileHandle handle, std::int64_t offset, std::int64_t length) override
    {
        real_.reserve(handle, offset, length);
    }

private:
    static std::vector<std::size_t> select(const std::vector<Transfer>& transfers, platform::FileHandle handle,
                                           bool on)
    {
        std::vector<std::size_t> sizes;
        for (const Transfer& transfer : transfers) {
            if ((transfer.first == handle) == on)
                sizes.push_back(transfer.second);
        }
        return sizes;
    }

    platform::FileServices& real_ = platform::posixFileServices();
    std::vector<Transfer> reads_;
    std::vector<Transfer> writes_;
    std::function<void()> beforeWrite_;
};

}  // namespace kestrova::testing
