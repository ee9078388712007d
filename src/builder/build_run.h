#pragma once
// Writing the album from the marks: the marked photos in list order, each
// appended under a progress window, the album put in place only when whole.
#include <string>
#include <vector>

#include "builder/photo_list.h"

namespace kestrova::builder {

// The marked photos' names, row by row and left to right, which is the order
// of the photo list; at most 48.
std::vector<const char*> selectedPhotos(const PhotoColumns& columns);

// 1 when the album was written whole; 0 after a failure, already reported in
// the error box. An album that had the name before survives every failure.
int runBuild(const std::string& albumFileName, const PhotoColumns& columns);

}  // namespace kestrova::builder
