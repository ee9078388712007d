#pragma once
// A photo shown over whatever full-screen view is up, titled with its name
// and captioned with its size, until any key or click; or the error box
// that names it when it is not a picture that can be shown. The view under
// it is then exactly as it was.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_services.h"

namespace kestrova::ui {

// A GIF of `length` bytes from the open file's position on (a photo inside an
// album, once its caller has verified it); `name` is what the title and a
// failure's box call it.
void previewPhoto(platform::FileHandle file, std::int64_t length, std::string_view name);

// A file of the current directory, read now, whatever a listing measured;
// only a regular file is read (a folder of that name, or a pipe, is no photo).
void previewPhotoFile(const std::string& name);

}  // namespace kestrova::ui
