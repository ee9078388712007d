/*
 * Words one album entry for the user, either as a tab-separated row of the listing or as a
 * sentence on what is wrong with it. The caller inspects the entry first and picks the function by
 * the result. Names are escaped on both paths, as they come from the album.
 */
#include "cli/listing_line.h"

#include <cstdio>
#include <vector>

#include "cli/messages.h"
#include "platform/dos_stamp.h"
#include "platform/visible_text.h"

namespace kestrova::cli {

std::string listingLine(const album::AlbumEntry& entry)
{
    // Eight digits and the terminator take 9 of the 16 bytes; %08x pads with zeros, so 0x1a2b
    // becomes 00001a2b.
    char checksum[16];
    std::snprintf(checksum, sizeof checksum, "%08x", static_cast<unsigned>(entry.checksum));
    return platform::visibleText(entry.name()) + "\t" + std::to_string(entry.dataSize) + "\t" +
           platform::stampText({entry.fileDate, entry.fileTime}) + "\t" + checksum;
}

std::string damagedEntryText(std::size_t number, const album::AlbumEntry& entry, const album::EntryFlaws& flaws)
{
    const std::string name = entry.name();
    std::vector<std::string> found;
    if (flaws.misplaced)
        found.emplace_back("it does not stand at its own offset");
    if (flaws.pastTheEnd)
        found.emplace_back("the album ends before its photo does");
    if (flaws.nameRefused)
        found.emplace_back(name.empty() ? "its stored name is empty" : "its stored name is not a plain file name");
    if (flaws.impossibleStamp)
        found.emplace_back("its stored date or time is impossible");
    // The caller must have found at least one flaw, or the text would end after the colon. Without
    // a name the third entry begins "entry 3 is damaged: ".
    std::string text = "entry " + std::to_string(number) + (name.empty() ? "" : " (" + quotedName(name) + ")") +
                       " is damaged: ";
    for (std::size_t i = 0; i < found.size(); ++i)
        text += (i == 0 ? "" : "; ") + found[i];
    return text;
}

}  // namespace kestrova::cli
