#pragma once
// A new album written under a hidden name beside its final one, which it
// takes only when it is complete: an older album of that name survives a
// build that fails or is interrupted.
#include <optional>
#include <string>

#include "platform/file_services.h"

namespace kestrova::album {

struct AlbumDraft {
    platform::FileHandle album = -1;  // open for reading and writing, as createAlbum gives it
    std::string temporaryPath;
    std::string finalPath;
};

// A draft holding only the header, or empty when it cannot be made or
// finalPath names a read-only file or a folder.
std::optional<AlbumDraft> startAlbumDraft(const std::string& finalPath);

// Closes the draft and puts it in finalPath's place. 1, or -1 with the draft
// removed and whatever finalPath held before left as it was.
int finishAlbumDraft(AlbumDraft& draft);

// Closes and removes the draft.
void discardAlbumDraft(AlbumDraft& draft);

}  // namespace kestrova::album
