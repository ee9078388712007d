#pragma once
#include <string>

#include "platform/file_services.h"
#include "ui/run_ending.h"

namespace kestrova::app {

// Opens the album at albumPath and extracts every photo into the current
// directory, one progress window at a time, stopping at the first failure
// with the error box. Ends with the thanks, or at once with the album's name
// when it cannot be opened.
ui::RunEnding runExtraction(const std::string& albumPath);

void extractAllPhotos(platform::FileHandle album);

}  // namespace kestrova::app
