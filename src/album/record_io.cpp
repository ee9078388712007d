/*
 * Moves records through the file services; the offset variants seek first, then use the plain
 * ones, so they shift the handle's position too.
 */
#include "album/record_io.h"

namespace kestrova::album {

using platform::fileServices;

bool readRecord(platform::FileHandle handle, RecordBytes& record)
{
    // A short count fails at once, with no retry for the rest.
    return fileServices().read(handle, record.data(), record.size()) == static_cast<long>(record.size());
}

bool writeRecord(platform::FileHandle handle, const RecordBytes& record)
{
    return fileServices().write(handle, record.data(), record.size()) == static_cast<long>(record.size());
}

bool readRecordAt(platform::FileHandle handle, std::int64_t offset, RecordBytes& record)
{
    return fileServices().seek(handle, offset, platform::SeekOrigin::start) == offset && readRecord(handle, record);
}

bool writeRecordAt(platform::FileHandle handle, std::int64_t offset, const RecordBytes& record)
{
    // When the seek misses offset, && skips the write, so no other record is overwritten.
    return fileServices().seek(handle, offset, platform::SeekOrigin::start) == offset && writeRecord(handle, record);
}

}  // namespace kestrova::album
