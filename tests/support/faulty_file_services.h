#pragma once
// A file-service layer over the real one that fails on request, in the manner
// of a fault-simulating file system: the N-th call of any operation fails, or
// one write is cut short after K bytes (a full disk), or one read (a cut file).
#include <cstdint>
#include <set>

#include "support/forwarding_file_services.h"
#include "platform/heap.h"

namespace kestrova::testing {

class FaultyFileServices final : public ForwardingFileServices {
public:
    // Fail the call with this number (from 1, counting every operation); 0 never.
    void failCall(long number) { failAt_ = number; }
    // Let writes move this many bytes in all, then cut one write short (a
    // write at an offset then fails with ENOSPC after what fitted); -1 never.
    void shortWriteAfter(std::int64_t bytes) { writeBudget_ = bytes; }
    void shortReadAfter(std::int64_t bytes) { readBudget_ = bytes; }
    long calls() const { return calls_; }
    // Whether an injected fault actually struck during the run.
    bool faulted() const { return faulted_; }

    int close(platform::FileHandle handle) override;
    long read(platform::FileHandle handle, void* buffer, std::size_t count) override;
    long readAt(platform::FileHandle handle, std::int64_t offset, void* buffer, std::size_t count) override;
    long write(platform::FileHandle handle, const void* buffer, std::size_t count) override;
    long writeAt(platform::FileHandle handle, std::int64_t offset, const void* buffer, std::size_t count) override;

protected:
    // Counts the call; false when this one is to fail.
    bool admit() override;

private:
    std::size_t budgeted(std::int64_t& budget, std::size_t count);
    static long diskFull();

    long calls_ = 0;
    long failAt_ = 0;
    std::int64_t writeBudget_ = -1;
    std::int64_t readBudget_ = -1;
    bool faulted_ = false;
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
