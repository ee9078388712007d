#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace kestrova::cli {

// Why the store refused to append a photo, as well as can be told from
// outside: appendPhoto only answers -1. albumLength and photosInAlbum are
// the album's length and count before the refused append.
std::string whyPhotoWasRefused(const std::string& photoPath, std::int64_t albumLength, std::size_t photosInAlbum);

}  // namespace kestrova::cli
