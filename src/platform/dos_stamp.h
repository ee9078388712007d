#pragma once
// Conversions between POSIX times and the packed PC date and time words.
#include <ctime>
#include <optional>
#include <string>

#include "platform/file_services.h"

namespace kestrova::platform {

// Local time. The PC forms cover 1980-01-01 00:00:00 to 2107-12-31 23:59:58
// in steps of two seconds: an earlier time gives the first stamp, a later one
// the last, and an odd second is rounded down to the even one before it.
DosStamp stampFromTime(std::time_t when);

// The local time a stamp stands for; empty when a field is out of range
// (month 0 or 13, day 0, hour 24, minute 60, seconds/2 of 30 or more).
std::optional<std::time_t> timeFromStamp(DosStamp stamp);

// A stamp as YYYY-MM-DD HH:MM:SS, field by field as stored: no time zone is
// applied, and a field out of range is shown as it is.
std::string stampText(DosStamp stamp);

}  // namespace kestrova::platform
