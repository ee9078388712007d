/*
 * Formats one directory entry as a line of tab-separated fields. The name is escaped, which keeps
 * a tab inside it from being taken for a separator.
 */
#include "cli/listing_line.h"

#include <cstdio>

#include "platform/visible_text.h"

namespace kestrova::cli {

std::string formatStamp(std::uint16_t date, std::uint16_t time)
{
    char text[64];
    // Date 0x5A21 holds 45, 1 and 1, giving 2025-01-01; time 0x644F holds 12, 34 and 15, giving
    // 12:34:30, as seconds are stored halved.
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", 1980u + (date >> 9), (date >> 5) & 0x0Fu,
                  date & 0x1Fu, static_cast<unsigned>(time >> 11), (time >> 5) & 0x3Fu, (time & 0x1Fu) * 2);
    return text;
}

std::string listingLine(const album::AlbumEntry& entry)
{
    char checksum[16];
    std::snprintf(checksum, sizeof checksum, "%08x", static_cast<unsigned>(entry.checksum));
    return platform::visibleText(entry.name()) + "\t" + std::to_string(entry.dataSize) + "\t" +
           formatStamp(entry.fileDate, entry.fileTime) + "\t" + checksum;
}

}  // namespace kestrova::cli
