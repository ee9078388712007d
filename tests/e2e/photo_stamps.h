#pragma once
// Photos with their file dates, as the album stores them and as the file
// system shows them, in UTC, the zone the panes run in.
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "support/album_bytes.h"
#include "support/scratch_dir.h"

namespace kestrova::testing {

struct Stamp {
    int year, month, day, hour, minute, second;  // second even

    std::uint16_t dosDate() const { return static_cast<std::uint16_t>((year - 1980) << 9 | month << 5 | day); }
    std::uint16_t dosTime() const { return static_cast<std::uint16_t>(hour << 11 | minute << 5 | second / 2); }

    std::time_t when() const
    {
        std::tm fields{};
        fields.tm_year = year - 1900;
        fields.tm_mon = month - 1;
        fields.tm_mday = day;
        fields.tm_hour = hour;
        fields.tm_min = minute;
        fields.tm_sec = second;
        return ::timegm(&fields);
    }
};

struct StampedPhoto {
    std::string name;
    Bytes data;
    Stamp stamp;
};

// As `kestrova-album list` prints a stored stamp.
inline std::string listedStamp(std::time_t when)
{
    std::tm fields{};
    ::gmtime_r(&when, &fields);
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", fields.tm_year + 1900, fields.tm_mon + 1,
                  fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec);
    return text;
}

// The time a file gets back from an album: the stored stamp has two-second steps.
inline std::time_t storedTime(std::time_t when) { return when - when % 2; }

// An album of the photos, each with its stamp.
inline Bytes albumOf(const std::vector<StampedPhoto>& photos)
{
    std::vector<CraftedPhoto> crafted;
    for (const StampedPhoto& photo : photos)
        crafted.push_back({photo.name, photo.data, photo.stamp.dosDate(), photo.stamp.dosTime()});
    return craftAlbum(crafted);
}

// The photo is in the folder with its bytes and its date.
inline void expectExtracted(const ScratchDir& folder, const StampedPhoto& photo)
{
    SCOPED_TRACE(photo.name);
    ASSERT_TRUE(fileExists(folder.file(photo.name)));
    EXPECT_EQ(readFile(folder.file(photo.name)), photo.data);
    EXPECT_EQ(modificationTime(folder.file(photo.name)), photo.stamp.when());
}

}  // namespace kestrova::testing
