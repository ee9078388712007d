#pragma once
#include "platform/file_services.h"

namespace kestrova::app {

// Opens the album at albumPath and extracts every photo into the current
// directory, one progress window at a time, stopping at the first failure
// with the error box. Ends the program itself when the album cannot be opened.
void runExtraction();

void extractAllPhotos(platform::FileHandle album);

}  // namespace kestrova::app
