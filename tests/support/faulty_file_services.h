#pragma once
// A file-service layer over the real one that fails on request, in the manner
// of a fault-simulating file system: the N-th call of any operation fails, or
// one write is cut short after K bytes (a full disk), or one read (a cut file).
#include <cstdint>
#include <set>

#include "platform/file_services.h"
#include "platform/heap.h"

namespace kestrova::testing {

class FaultyFileServices final : public platform::FileServices {
public:
    // Fail the call with this number (from 1, counting every operation); 0 never.
    void failCall(long number) { failAt_ = number; }
    // Let writes move this many bytes in all, then cut one write short; -1 never.
    void shortWriteAfter(std::int64_t bytes) { writeBudget_ = bytes; }
    void shortReadAfter(std::int64_t bytes) { readBudget_ = bytes; }
    // Refuse every open for reading and writing (a file the user may not change).
    void refuseReadWriteOpens(bool refuse) { refuseReadWrite_ = refuse; }
    long calls() const { return calls_; }
    // Whether an injected fault actually struck during the run.
    bool faulted() const { return faulted_; }

    platform::FileHandle createFile(const std::string& path) override;
    platform::FileHandle createTemporary(const std::string& directory, std::string& pathOut) override;
    platform::FileHandle openReadOnly(const std::string& path) override;
    platform::FileHandle openReadWrite(const std::string& path) override;
    int close(platform::FileHandle handle) override;
    long read(platform::FileHandle handle, void* buffer, std::size_t count) override;
    long write(platform::FileHandle handle, const void* buffer, std::size_t count) override;
    std::int64_t seek(platform::FileHandle handle, std::int64_t offset, platform::SeekOrigin origin) override;
    int truncate(platform::FileHandle handle, std::int64_t length) override;
    void reserve(platform::FileHandle handle, std::int64_t offset, std::int64_t length) override;
    int remove(const std::string& path) override;
    int rename(const std::string& from, const std::string& to) override;
    platform::FileHandle createUnnamed(const std::string& directory) override;
    platform::RenameOutcome nameUnnamed(platform::FileHandle handle, const std::string& path) override;
    int nameUnnamedTemporary(platform::FileHandle handle, const std::string& directory, std::string& pathOut) override;
    platform::RenameOutcome renameIfFree(const std::string& from, const std::string& to) override;
    std::optional<std::string> canonicalPath(const std::string& path) override;
    std::optional<std::string> currentDirectory() override;
    std::optional<platform::DosStamp> getStamp(platform::FileHandle handle) override;
    int setStamp(platform::FileHandle handle, platform::DosStamp stamp) override;
    std::optional<platform::FileIdentity> identityOf(platform::FileHandle handle) override;
    std::optional<platform::FileIdentity> identityOfName(const std::string& path, bool followLinks) override;
    // A failed check answers "read-only", the side that writes nothing.
    bool mayNotReplace(const std::string& path) override;

private:
    // Counts the call; true when this one is to fail.
    bool strikes();
    std::size_t budgeted(std::int64_t& budget, std::size_t count);

    platform::FileServices& real_ = platform::posixFileServices();
    long calls_ = 0;
    long failAt_ = 0;
    std::int64_t writeBudget_ = -1;
    std::int64_t readBudget_ = -1;
    bool faulted_ = false;
    bool refuseReadWrite_ = false;
};

// A heap that refuses the sizes it is told to, and counts what is still out.
class RefusingHeap final : public platform::Heap {
public:
    explicit RefusingHeap(std::set<std::size_t> refused = {}) : refused_(std::move(refused)) {}
    void refuseEverything() { refuseAll_ = true; }
    void* allocate(std::size_t size) override;
    void release(void* block) override;
    long outstanding() const { return outstanding_; }

private:
    std::set<std::size_t> refused_;
    bool refuseAll_ = false;
    long outstanding_ = 0;
};

}  // namespace kestrova::testing
