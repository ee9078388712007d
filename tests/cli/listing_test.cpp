/*
 * Checks how a photo's name is made visible as plain ASCII, and how an album entry becomes one
 * tab-separated listing line that shows its name in that same escaped form.
 */
#include <gtest/gtest.h>

#include "cli/listing_line.h"
#include "platform/visible_text.h"

namespace kestrova::cli {
namespace {

TEST(NameEscaping, OnlyPrintableAsciiPassesAsItIs)
{
    // Names are std::string, not char pointers, so that the case built with length 2 keeps its
    // leading NUL.
    const struct {
        std::string name;
        std::string shown;
    } cases[] = {
        {"PHOTO1.GIF", "PHOTO1.GIF"},
        {"", ""},
        {"MY PIC~1.GIF", "MY PIC~1.GIF"},
        {"\x1b[2J.GIF", "\\x1b[2J.GIF"},
        {"A\\B.GIF", "A\\\\B.GIF"},
        {"\\x41", "\\\\x41"},  // an escape can never be forged by the name itself
        {"TAB\t\n\r.GIF", "TAB\\x09\\x0a\\x0d.GIF"},
        {std::string("\0A", 2), "\\x00A"},
        {"\x7f\x80\x9b\xff", "\\x7f\\x80\\x9b\\xff"},  // DEL, the 8-bit controls (0x9b opens a sequence) and above
        {"\xc3\xa9.GIF", "\\xc3\\xa9.GIF"},
        {" ~", " ~"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.name));
        EXPECT_EQ(platform::visibleText(c.name), c.shown);
    }
}

TEST(ListingLine, HoldsNameSizeStampAndChecksumSeparatedByTabs)
{
    album::AlbumEntry entry;
    ASSERT_TRUE(entry.setName("\x1b]0;X\a.GIF"));
    entry.dataSize = 20000;
    entry.checksum = 0x0026E386;
    // Packed MS-DOS date and time: 45 years after 1980, month 1, day 12; then 13 hours, 26 minutes
    // and 18 two-second steps, hence 36 seconds.
    entry.fileDate = 0x5A2C;
    entry.fileTime = 0x6B52;
    EXPECT_EQ(listingLine(entry), "\\x1b]0;X\\x07.GIF\t20000\t2025-01-12 13:26:36\t0026e386");

    // The stamp carries over from above; only name, size and checksum change.
    entry.setName("B.GIF");
    entry.dataSize = 0;
    entry.checksum = 0xFFFFFFFF;
    EXPECT_EQ(listingLine(entry), "B.GIF\t0\t2025-01-12 13:26:36\tffffffff");
}

}  // namespace
}  // namespace kestrova::cli
