/*
 * Turns the directory's *.GIF entries into a sorted, measured photo list and deals it into columns
 * of marks. listPhotos picks and sorts the names, measurePhotos pairs them with sizes, and
 * fillPhotoColumns then points the slots at the names inside that measured list.
 */
#include "builder/photo_list.h"

#include <algorithm>

#include "album/album_format.h"
#include "platform/ascii_text.h"
#include "platform/file_search.h"

namespace kestrova::builder {

namespace {

// Every entry, whatever its attributes: plain, read-only, hidden, system and
// archive files and subdirectories.
constexpr int listingMask = 255;
// Files only: a subdirectory is not found, so its size is 0.
constexpr int measuringMask = 39;

// The text cut to width characters and padded on the left with spaces.
std::string fitted(const std::string& text, std::size_t width)
{
    const std::string cut = text.substr(0, width);
    return std::string(width - cut.size(), ' ') + cut;
}

// IMG_0012.GIF gives "IM12."; AB1.GIF, with only F from position 6 on, gives "AB  F". Position 5
// takes no part in any comparison.
std::string sortKey(const std::string& name)
{
    return fitted(name, 2) + fitted(name.size() > 6 ? name.substr(6) : std::string(), 3);
}

int compareFolded(const std::string& a, const std::string& b)
{
    const std::size_t length = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < length; ++i) {
        // A string that has ended reads as 0, so AB sorts before ABC.
        const int left = i < a.size() ? platform::upperAscii(static_cast<unsigned char>(a[i])) : 0;
        const int right = i < b.size() ? platform::upperAscii(static_cast<unsigned char>(b[i])) : 0;
        if (left != right)
            return left - right;
    }
    return 0;
}

std::string middle(const std::string& name) { return name.size() > 2 ? name.substr(2, 3) : std::string(); }

}  // namespace

PhotoListing listPhotos()
{
    PhotoListing listing;
    std::vector<std::string>& names = listing.names;
    for (std::string& name : platform::listDirectory(".", "*.GIF", listingMask)) {
        // Unstorable names take none of the 48 places. The limit applies before the sort, so
        // directory order decides which names get in.
        if (!album::canStoreName(name))
            ++listing.leftOut.unstorable;
        else if (names.size() == maxPhotos)
            ++listing.leftOut.beyondList;
        else
            names.push_back(std::move(name));
    }
    // Names that differ only at position 5 compare equal; the stable sort keeps them in directory
    // order.
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return comparePhotoNames(a, b) < 0; });
    return listing;
}

int comparePhotoNames(const std::string& a, const std::string& b)
{
    const int byKey = compareFolded(sortKey(a), sortKey(b));
    return byKey != 0 ? byKey : compareFolded(middle(a), middle(b));
}

PhotoList measurePhotos(const std::vector<std::string>& photoNames)
{
    PhotoList photos;
    for (std::size_t k = 0; k < photoNames.size() && k < maxPhotos; ++k) {
        const std::optional<platform::FoundFile> found = platform::findFirstFile(photoNames[k], measuringMask);
        // The size is limited while still 64 bits wide: 3000000000 bytes become 2147483647, not a
        // negative number.
        photos.push_back(
            {photoNames[k], found ? static_cast<std::int32_t>(std::min<std::int64_t>(found->size, INT32_MAX)) : 0});
    }
    return photos;
}

void fillPhotoColumns(const PhotoList& photos, PhotoColumns& columns)
{
    for (PhotoColumn& column : columns)
        column.fill(PhotoSlot{});
    // Photo 5 goes to column 1, slot 1. Photo 47 goes to column 3, slot 11, so slot 12 keeps the
    // null name that ends the column.
    for (std::size_t k = 0; k < photos.size() && k < maxPhotos; ++k)
        columns[k % photoColumnCount][k / photoColumnCount].text = photos[k].name.c_str();
}

}  // namespace kestrova::builder
