/*
 * Compares the count moved with the record's size, so an error and a short transfer both give
 * false; a failed write may leave part of the record in the file.
 */
#include "album/record_io.h"

namespace kestrova::album {

using platform::fileServices;

bool readRecordAt(platform::FileHandle handle, std::int64_t offset, RecordBytes& record)
{
    return fileServices().readAt(handle, offset, record.data(), record.size()) == static_cast<long>(record.size());
}

bool writeRecordAt(platform::FileHandle handle, std::int64_t offset, const RecordBytes& record)
{
    return fileServices().writeAt(handle, offset, record.data(), record.size()) == static_cast<long>(record.size());
}

}  // namespace kestrova::album
