#pragma once
// The builder's photos: the GIF files of the current directory, at most 48,
// in the builder's own order, with their sizes, dealt into four columns.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/form_records.h"

namespace kestrova::builder {

inline constexpr std::size_t maxPhotos = 48;
inline constexpr std::size_t photoColumnCount = 4;
inline constexpr std::size_t slotsPerColumn = 13;  // 12 photos and the slot that ends the column

// One photo of the list: its bare file name and its size in bytes.
struct Photo {
    std::string name;
    std::int32_t size = 0;
};

// The photo list, in the builder's order.
using PhotoList = std::vector<Photo>;

// A cell of a photo column, as the kit's mark list reads it: the mark (1
// marked, 0 not) and the photo's name, shared with the photo list; a null
// name ends the column.
using PhotoSlot = kit::MarkItem;
using PhotoColumn = std::array<PhotoSlot, slotsPerColumn>;
using PhotoColumns = std::array<PhotoColumn, photoColumnCount>;

// The GIF files of the folder that the list leaves out, and why.
struct LeftOut {
    std::size_t unstorable = 0;  // names no album can store (too long, or not a plain name)
    std::size_t beyondList = 0;  // storable, but after the first 48
    bool operator==(const LeftOut&) const = default;
};

struct PhotoListing {
    std::vector<std::string> names;
    LeftOut leftOut;
};

// The GIF files of the current directory (subdirectories too) whose names an
// album can store, as its writer takes them (at most 13 bytes, a plain name):
// the first 48 in directory order, sorted. No names when there are none.
PhotoListing listPhotos();

// Orders names by the first two characters and the three from position 6,
// then by positions 2 to 4, ASCII letter case ignored. Negative, 0 or positive.
int comparePhotoNames(const std::string& a, const std::string& b);

// The photo list of these names, each with its size from the file search;
// a name no longer found (or a subdirectory) gets 0.
PhotoList measurePhotos(const std::vector<std::string>& photoNames);

// Photo k goes to column k mod 4, slot k div 4; every mark starts at 0. The
// slots point at the photos' names, so the list must outlive the columns.
void fillPhotoColumns(const PhotoList& photos, PhotoColumns& columns);

}  // namespace kestrova::builder
