#include "platform/dos_stamp.h"

#include <cstdio>

namespace kestrova::platform {
namespace {

constexpr int firstYear = 1980;
constexpr int lastYear = 2107;

DosStamp pack(int year, int month, int day, int hour, int minute, int second)
{
    DosStamp stamp;
    stamp.date = static_cast<std::uint16_t>(((year - firstYear) << 9) | (month << 5) | day);
    stamp.time = static_cast<std::uint16_t>((hour << 11) | (minute << 5) | (second / 2));
    return stamp;
}

// The stamp's fields read as universal time, when they name a possible moment.
std::optional<std::time_t> universalTimeFromStamp(DosStamp stamp)
{
    const int year = firstYear + (stamp.date >> 9);
    const int month = (stamp.date >> 5) & 0x0F;
    const int day = stamp.date & 0x1F;
    const int hour = stamp.time >> 11;
    const int minute = (stamp.time >> 5) & 0x3F;
    const int second = (stamp.time & 0x1F) * 2;
    if (month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 58)
        return std::nullopt;

    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    const std::time_t asUniversal = ::timegm(&fields);
    // A day the month does not have (31 April) comes back moved into the next month.
    if (asUniversal == static_cast<std::time_t>(-1) || fields.tm_mon != month - 1)
        return std::nullopt;
    return asUniversal;
}

}  // namespace

DosStamp stampFromTime(std::time_t when)
{
    std::tm local{};
    if (!localtime_r(&when, &local))
        return pack(firstYear, 1, 1, 0, 0, 0);
    const int year = local.tm_year + 1900;
    if (year < firstYear)
        return pack(firstYear, 1, 1, 0, 0, 0);
    if (year > lastYear)
        return pack(lastYear, 12, 31, 23, 59, 58);
    // A leap second (tm_sec 60) has no place in the packed form.
    const int second = local.tm_sec > 59 ? 59 : local.tm_sec;
    return pack(year, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, second);
}

bool isPossibleStamp(DosStamp stamp) { return universalTimeFromStamp(stamp).has_value(); }

std::optional<std::time_t> timeFromStamp(DosStamp stamp)
{
    const std::optional<std::time_t> universal = universalTimeFromStamp(stamp);
    if (!universal)
        return std::nullopt;
    const std::time_t asUniversal = *universal;
    // The same reading in local time: less the zone's offset at that moment,
    // found again from the first guess so that summer time is right. Asked of
    // localtime_r, which reads the zone's rules once, where mktime would look
    // at the zone file again for every photo.
    std::time_t when = asUniversal;
    for (int guess = 0; guess < 2; ++guess) {
        std::tm local{};
        if (!localtime_r(&when, &local))
            return std::nullopt;
        when = asUniversal - local.tm_gmtoff;
    }
    return when;
}

std::string stampText(DosStamp stamp)
{
    char text[64];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", static_cast<unsigned>(firstYear + (stamp.date >> 9)),
                  (stamp.date >> 5) & 0x0Fu, stamp.date & 0x1Fu, static_cast<unsigned>(stamp.time >> 11),
                  (stamp.time >> 5) & 0x3Fu, (stamp.time & 0x1Fu) * 2);
    return text;
}

}  // namespace kestrova::platform
