#pragma once
#include <string>

namespace kestrova::app {

// The full path of the album the extraction run opens; set by findAlbum.
extern std::string albumPath;

// The first file of the current directory whose name ends in .ALB (letter
// case ignored, directories never), in directory order, into albumPath; ends
// the program with "No photo album file found!" when there is none.
void findAlbum();

// The part of a path after its last separator.
std::string plainName(const std::string& path);

}  // namespace kestrova::app
