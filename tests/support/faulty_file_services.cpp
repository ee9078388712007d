#include "support/faulty_file_services.h"

#include <cstdlib>

namespace kestrova::testing {

using platform::DosStamp;
using platform::FileHandle;
using platform::FileIdentity;

bool FaultyFileServices::strikes()
{
    ++calls_;
    if (calls_ != failAt_)
        return false;
    faulted_ = true;
    return true;
}

std::size_t FaultyFileServices::budgeted(std::int64_t& budget, std::size_t count)
{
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

FileHandle FaultyFileServices::createFile(const std::string& path) { return strikes() ? -1 : real_.createFile(path); }

FileHandle FaultyFileServices::createTemporary(const std::string& directory, std::string& pathOut)
{
    return strikes() ? -1 : real_.createTemporary(directory, pathOut);
}

FileHandle FaultyFileServices::openReadOnly(const std::string& path) { return strikes() ? -1 : real_.openReadOnly(path); }

FileHandle FaultyFileServices::openReadWrite(const std::string& path)
{
    return strikes() || refuseReadWrite_ ? -1 : real_.openReadWrite(path);
}

int FaultyFileServices::close(FileHandle handle)
{
    // The descriptor goes away even when the close is reported as failed.
    const int result = real_.close(handle);
    return strikes() ? -1 : result;
}

long FaultyFileServices::read(FileHandle handle, void* buffer, std::size_t count)
{
    if (strikes())
        return -1;
    return real_.read(handle, buffer, budgeted(readBudget_, count));
}

long FaultyFileServices::write(FileHandle handle, const void* buffer, std::size_t count)
{
    if (strikes())
        return -1;
    return real_.write(handle, buffer, budgeted(writeBudget_, count));
}

std::int64_t FaultyFileServices::seek(FileHandle handle, std::int64_t offset, platform::SeekOrigin origin)
{
    return strikes() ? -1 : real_.seek(handle, offset, origin);
}

int FaultyFileServices::truncate(FileHandle handle, std::int64_t length)
{
    return strikes() ? -1 : real_.truncate(handle, length);
}

void FaultyFileServices::reserve(FileHandle handle, std::int64_t offset, std::int64_t length)
{
    if (!strikes())
        real_.reserve(handle, offset, length);
}

int FaultyFileServices::remove(const std::string& path) { return strikes() ? -1 : real_.remove(path); }

int FaultyFileServices::rename(const std::string& from, const std::string& to)
{
    return strikes() ? -1 : real_.rename(from, to);
}

platform::FileHandle FaultyFileServices::createUnnamed(const std::string& directory)
{
    return strikes() ? -1 : real_.createUnnamed(directory);
}

platform::RenameOutcome FaultyFileServices::nameUnnamed(platform::FileHandle handle, const std::string& path)
{
    return strikes() ? platform::RenameOutcome::failed : real_.nameUnnamed(handle, path);
}

int FaultyFileServices::nameUnnamedTemporary(platform::FileHandle handle, const std::string& directory,
                                             std::string& pathOut)
{
    return strikes() ? -1 : real_.nameUnnamedTemporary(handle, directory, pathOut);
}

platform::RenameOutcome FaultyFileServices::renameIfFree(const std::string& from, const std::string& to)
{
    return strikes() ? platform::RenameOutcome::failed : real_.renameIfFree(from, to);
}

std::optional<std::string> FaultyFileServices::canonicalPath(const std::string& path)
{
    return strikes() ? std::nullopt : real_.canonicalPath(path);
}

std::optional<std::string> FaultyFileServices::currentDirectory()
{
    return strikes() ? std::nullopt : real_.currentDirectory();
}

std::optional<DosStamp> FaultyFileServices::getStamp(FileHandle handle)
{
    return strikes() ? std::nullopt : real_.getStamp(handle);
}

int FaultyFileServices::setStamp(FileHandle handle, DosStamp stamp) { return strikes() ? -1 : real_.setStamp(handle, stamp); }

std::optional<FileIdentity> FaultyFileServices::identityOf(FileHandle handle)
{
    return strikes() ? std::nullopt : real_.identityOf(handle);
}

std::optional<FileIdentity> FaultyFileServices::identityOfName(const std::string& path, bool followLinks)
{
    return strikes() ? std::nullopt : real_.identityOfName(path, followLinks);
}

bool FaultyFileServices::mayNotReplace(const std::string& path) { return strikes() || real_.mayNotReplace(path); }

void* RefusingHeap::allocate(std::size_t size)
{
    if (refuseAll_ || refused_.count(size))
        return nullptr;
    ++outstanding_;
    return std::calloc(size == 0 ? 1 : size, 1);
}

void RefusingHeap::release(void* block)
{
    --outstanding_;
    std::free(block);
}

}  // namespace kestrova::testing
