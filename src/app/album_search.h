#pragma once
#include <optional>
#include <string>

namespace kestrova::app {

// The full path of the first file of the current directory whose name ends
// in .ALB (letter case ignored, directories never), in directory order;
// none when there is no such file.
std::optional<std::string> findAlbum();

// The part of a path after its last separator.
std::string plainName(const std::string& path);

}  // namespace kestrova::app
