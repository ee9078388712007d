#pragma once
// A picture over the screen: a framed window as large as the screen allows
// with the picture's aspect kept, a title on its top frame line and a caption
// on its bottom one, until any key or click. The screen, the cursor, the key
// hooks and the key queue are then as they were.
#include <string_view>

#include "platform/picture/picture.h"

namespace kestrova::kit {

// In the active dialog colours; the picture in what the terminal shows.
void showPicture(const platform::Picture& picture, std::string_view title, std::string_view caption);

}  // namespace kestrova::kit
