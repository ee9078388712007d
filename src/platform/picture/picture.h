#pragma once
// Photos as pictures: the first image of a GIF, decoded by giflib, and drawn
// by chafa as symbols in coloured cells, for the screen or for a terminal's
// standard output. Both libraries are loaded the first time a picture is
// asked for, never at start-up (picture_libraries.h says why). A build
// without their headers has no pictures at all.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_services.h"
#include "platform/terminal.h"

namespace kestrova::platform {

// Loads giflib and chafa once. nullopt when they are loaded; otherwise why
// nothing below can be used, as a sentence that says what to do (which Debian
// package to install, or that this build has no preview).
std::optional<std::string> picturesUnavailable();

// width x height pixels, row by row, each its red, green, blue and alpha
// bytes; every pixel opaque. (Chafa misreads rows of three-byte pixels
// whose length is not a multiple of four.)
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// The first image of the GIF that starts at the file's position and takes at
// most length bytes, on its logical screen; transparent pixels and pixels
// outside the image are black. nullopt when giflib cannot decode it, or its
// screen or its first image would take more than 16 megapixels.
std::optional<Picture> decodeGif(FileHandle file, std::int64_t length);

struct CellArea {
    int columns = 0;
    int rows = 0;
    bool operator==(const CellArea&) const = default;
};

// The largest area within bounds that shows the picture with its aspect, on
// cells twice as tall as they are wide; small pictures are enlarged.
CellArea fitPicture(const Picture& picture, CellArea bounds);

// The picture in exactly that area, row by row: picture cells in the colours
// and symbols the capabilities allow (240 colours of the 256, chafa's 16 or
// 8; block symbols with Unicode, else ASCII).
std::vector<ScreenCell> pictureCells(const Picture& picture, CellArea area, CellCapabilities capabilities);

// The picture, columns wide and as tall as its aspect asks, as lines of text
// for the terminal that the environment names (TERM and the like), each ended
// by a newline; symbols in Unicode or ASCII.
std::string pictureText(const Picture& picture, int columns, bool unicode);

}  // namespace kestrova::platform
