/*
 * Passes file calls on to the layer below but makes a chosen one fail, or cuts a transfer short
 * when a byte budget runs out; a separate heap refuses blocks by size or altogether. Each file
 * call here is counted by admit, and reads and writes then have their size set by budgeted.
 */
#include "support/faulty_file_services.h"

#include <cerrno>
#include <cstdlib>

namespace kestrova::testing {

using platform::FileHandle;

bool FaultyFileServices::admit()
{
    ++calls_;
    if (calls_ != failAt_)
        return true;
    faulted_ = true;
    errno = EIO;
    return false;
}

std::size_t FaultyFileServices::budgeted(std::int64_t& budget, std::size_t count)
{
    // A negative budget means no limit. With 100 left, a transfer of 60 passes and leaves 40, the
    // next of 60 is cut to 40, and later ones pass whole.
    if (budget < 0 || static_cast<std::int64_t>(count) <= budget) {
        if (budget >= 0)
            budget -= static_cast<std::int64_t>(count);
        return count;
    }
    const auto allowed = static_cast<std::size_t>(budget);
    budget = -1;  // one short transfer, then the disk behaves again
    faulted_ = true;
    return allowed;
}

int FaultyFileServices::close(FileHandle handle)
{
    // The descriptor goes away even when the close is reported as failed.
    const int result = below().close(handle);
    return admit() ? result : -1;
}

long FaultyFileServices::read(FileHandle handle, void* buffer, std::size_t count)
{
    if (!admit())
        return -1;
    return below().read(handle, buffer, budgeted(readBudget_, count));
}

long FaultyFileServices::readAt(FileHandle handle, std::int64_t offset, void* buffer, std::size_t count)
{
    if (!admit())
        return -1;
    return below().readAt(handle, offset, buffer, budgeted(readBudget_, count));
}

long FaultyFileServices::write(FileHandle handle, const void* buffer, std::size_t count)
{
    if (!admit())
        return -1;
    return below().write(handle, buffer, budgeted(writeBudget_, count));
}

long FaultyFileServices::writeAt(FileHandle handle, std::int64_t offset, const void* buffer, std::size_t count)
{
    if (!admit())
        return -1;
    const std::size_t allowed = budgeted(writeBudget_, count);
    const long put = below().writeAt(handle, offset, buffer, allowed);
    // A positioned write cut short is reported as a full disk, though the allowed bytes have
    // already been passed down; write returns the short count instead.
    return put == static_cast<long>(count) || put < 0 ? put : diskFull();
}

long FaultyFileServices::diskFull()
{
    errno = ENOSPC;
    return -1;
}

void* RefusingHeap::allocate(std::size_t size)
{
    if (refuseAll_ || refused_.count(size))
        return nullptr;
    ++outstanding_;
    // A request for 0 bytes gets 1, because calloc may answer 0 with null, which callers here
    // would take for a refusal.
    return std::calloc(size == 0 ? 1 : size, 1);
}

void RefusingHeap::release(void* block)
{
    --outstanding_;
    std::free(block);
}

}  // namespace kestrova::testing
