#include "cli/listing_line.h"

#include <cstdio>

#include "platform/dos_stamp.h"
#include "platform/visible_text.h"

namespace kestrova::cli {

std::string listingLine(const album::AlbumEntry& entry)
{
    char checksum[16];
    std::snprintf(checksum, sizeof checksum, "%08x", static_cast<unsigned>(entry.checksum));
    return platform::visibleText(entry.name()) + "\t" + std::to_string(entry.dataSize) + "\t" +
           platform::stampText({entry.fileDate, entry.fileTime}) + "\t" + checksum;
}

}  // namespace kestrova::cli
