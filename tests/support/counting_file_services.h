#pragma once
// A file-service layer over the real one that records every read and write
// (which handle, how many bytes asked), to see how the store cuts its copies,
// and can look around before each write.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "support/forwarding_file_services.h"

namespace kestrova::testing {

class CountingFileServices final : public ForwardingFileServices {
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

    long read(platform::FileHandle handle, void* buffer, std::size_t count) override
    {
        reads_.emplace_back(handle, count);
        return below().read(handle, buffer, count);
    }
    long readAt(platform::FileHandle handle, std::int64_t offset, void* buffer, std::size_t count) override
    {
        reads_.emplace_back(handle, count);
        return below().readAt(handle, offset, buffer, count);
    }
    long write(platform::FileHandle handle, const void* buffer, std::size_t count) override
    {
        writes_.emplace_back(handle, count);
        if (beforeWrite_)
            beforeWrite_();
        return below().write(handle, buffer, count);
    }
    long writeAt(platform::FileHandle handle, std::int64_t offset, const void* buffer, std::size_t count) override
    {
        writes_.emplace_back(handle, count);
        if (beforeWrite_)
            beforeWrite_();
        return below().writeAt(handle, offset, buffer, count);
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

    std::vector<Transfer> reads_;
    std::vector<Transfer> writes_;
    std::function<void()> beforeWrite_;
};

}  // namespace kestrova::testing
