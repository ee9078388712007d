#pragma once
// Whole-record transfers at an offset: a record moves all 128 bytes or
// counts as failed (the reason, where the system gave one, is in errno).
#include "album/album_format.h"
#include "platform/file_services.h"

namespace kestrova::album {

bool readRecordAt(platform::FileHandle handle, std::int64_t offset, RecordBytes& record);
bool writeRecordAt(platform::FileHandle handle, std::int64_t offset, const RecordBytes& record);

}  // namespace kestrova::album
