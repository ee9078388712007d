#pragma once
// What the builder's runs leave behind, checked from outside: the album read
// back through the album reader, the folder's names, and the progress
// windows in the screens that were shown.
#include <string>
#include <vector>

#include "platform/terminal.h"

namespace kestrova::testing {

// The album at path holds exactly these photos of folder, in this order,
// each with its file's length and byte sum and readable whole.
void expectAlbumHolds(const std::string& albumPath, const std::string& folder, const std::vector<std::string>& photos);

// Hidden temporary files of unfinished albums.
std::vector<std::string> temporaryFiles(const std::vector<std::string>& names);

using ScreenRows = std::vector<std::string>;
ScreenRows rowsOf(const platform::ScreenFrame& frame);

// The photos whose progress windows the screens showed, in the order they
// appeared. Adds a failure when a screen shows two progress windows, when
// one window follows another without a screen between them that shows none,
// or when a progress window and an error box are on one screen.
std::vector<std::string> progressWindowsShown(const std::vector<ScreenRows>& screens, const std::string& album);

}  // namespace kestrova::testing
