#pragma once
#include <optional>
#include <string>

namespace kestrova::app {

// The name of the first file of the current folder whose name ends in .ALB
// (letter case ignored, directories never), in directory order; none when
// there is no such file. The name is the file's path from the current folder.
std::optional<std::string> findAlbum();

}  // namespace kestrova::app
