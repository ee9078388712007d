#pragma once
// Whole-record transfers: a record moves all 128 bytes or counts as failed.
#include "album/album_format.h"
#include "platform/file_services.h"

namespace kestrova::album {

bool readRecord(platform::FileHandle handle, RecordBytes& record);
bool writeRecord(platform::FileHandle handle, const RecordBytes& record);
bool readRecordAt(platform::FileHandle handle, std::int64_t offset, RecordBytes& record);
bool writeRecordAt(platform::FileHandle handle, std::int64_t offset, const RecordBytes& record);

}  // namespace kestrova::album
