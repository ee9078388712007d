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

// Whether every field names a moment a clock can show: no month 0 or 13, no
// day 0 or one the month lacks (31 April), no hour 24, minute 60 or
// seconds/2 of 30 or more.
bool isPossibleStamp(DosStamp stamp);

// The local time a stamp stands for; empty when it is not a possible one.
std::optional<std::time_t> timeFromStamp(DosStamp stamp);

// A stamp as YYYY-MM-DD HH:MM:SS, field by field as stored: no time zone is
// applied, and a field out of range is shown as it is.
std::string stampText(DosStamp stamp);

}  // namespace kestrova::platform
