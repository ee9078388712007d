// A build without giflib's and chafa's headers: no picture can be decoded, so
// nothing is ever drawn.
#include "platform/picture/picture.h"

namespace kestrova::platform {

std::optional<std::string> picturesUnavailable() { return "This build has no preview."; }

std::optional<Picture> decodeGif(FileHandle, std::int64_t) { return std::nullopt; }

CellArea fitPicture(const Picture&, CellArea) { return {}; }

std::vector<ScreenCell> pictureCells(const Picture&, CellArea, CellCapabilities) { return {}; }

std::string pictureText(const Picture&, int, bool) { return {}; }

}  // namespace kestrova::platform
