#include "browser/photo_status.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/dos_stamp.h"

namespace kestrova::browser {
namespace {

// The left text, then the right one ending at the line's end, as far as
// both fit; widths are counted in screen cells.
std::string statusLine(const std::string& left, const std::string& right = {})
{
    const int room = static_cast<int>(statusWidth) - platform::screenWidth(left) - platform::screenWidth(right);
    return left + std::string(static_cast<std::size_t>(std::max(room, 1)), ' ') + right;
}

std::string photos(std::size_t count) { return std::to_string(count) + (count == 1 ? " photo" : " photos"); }

}  // namespace

std::string photoStatus(const album::AlbumEntry& entry, bool damaged, std::size_t marked)
{
    std::string shown = entry.name() + "  " + std::to_string(entry.dataSize) + " bytes  " +
                        platform::stampText({entry.fileDate, entry.fileTime});
    if (damaged)
        shown += "  damaged";
    return statusLine(shown, marked > 0 ? std::to_string(marked) + " marked" : std::string());
}

std::string extractionStatus(std::size_t written, std::size_t chosen)
{
    if (written == chosen)
        return statusLine(photos(written) + " written");
    return statusLine(std::to_string(written) + " of " + photos(chosen) + " written");
}

std::string emptyAlbumStatus() { return statusLine("The album holds no photos."); }

}  // namespace kestrova::browser
