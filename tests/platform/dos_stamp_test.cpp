/*
 * Checks the conversion between times and packed DOS date and time words, the test for impossible
 * fields, and the text form. Times are packed as local time, and the zone is state of the whole
 * process, so tests that convert set TZ and call tzset first. The text form works from the stored
 * fields alone and needs no zone.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/dos_stamp.h"

namespace kestrova::platform {
namespace {

struct StampCase {
    const char* what;
    std::time_t when;  // UTC, the zone of these tests
    DosStamp expected;
};

void PrintTo(const StampCase& c, std::ostream* out) { *out << c.what; }

class StampFromTime : public ::testing::TestWithParam<StampCase> {
protected:
    // The change of TZ counts only once tzset has read it, so both come before a case converts
    // anything.
    void SetUp() override
    {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
};

TEST_P(StampFromTime, PacksLocalTime)
{
    const StampCase& c = GetParam();
    EXPECT_EQ(stampFromTime(c.when), c.expected) << c.what;
}

// Traced for 2023-11-14 22:13:20: the date is 43 << 9 | 11 << 5 | 14 = 0x576E, with years from
// 1980, and the time is 22 << 11 | 13 << 5 | 10 = 0xB1AA, with seconds halved.
INSTANTIATE_TEST_SUITE_P(
    Cases, StampFromTime,
    ::testing::Values(StampCase{"first stamp", 315532800, {0x0021, 0x0000}},
                      StampCase{"before 1980 clamps to the first stamp", 0, {0x0021, 0x0000}},
                      StampCase{"odd second rounds down", 315532800 + 3, {0x0021, 0x0001}},
                      StampCase{"2023-11-14 22:13:20", 1700000000, {0x576E, 0xB1AA}},
                      StampCase{"2107-01-01 00:00:00, the last year's first second", 4323283200LL, {0xFE21, 0x0000}},
                      StampCase{"2107-06-01 12:34:56, inside the last year", 4336374896LL, {0xFEC1, 0x645C}},
                      StampCase{"2107-12-31 23:59:58, the last stamp", 4354819198LL, {0xFF9F, 0xBF7D}},
                      StampCase{"after 2107 clamps to the last stamp", 4354819200LL, {0xFF9F, 0xBF7D}}));

TEST(TimeFromStamp, RoundTripsEveryEvenSecondItCanHold)
{
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // The first stamp, one in between and the last. All are even, because an odd second would come
    // back one lower.
    for (std::time_t when : {315532800LL, 1700000000LL, 4354819198LL}) {
        const std::optional<std::time_t> back = timeFromStamp(stampFromTime(when));
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, when);
    }
}

// In a zone with summer time a stamp is read as the local time it was on
// that day, and comes back to the same stamp.
TEST(TimeFromStamp, FollowsSummerTime)
{
    ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    ::tzset();
    struct Case {
        DosStamp stamp;
        std::time_t expected;
    };
    // Both stamps hold noon, 12 << 11 = 0x6000, so the different distance from UTC comes from the
    // date alone.
    const Case cases[] = {
        {{0x5021, 0x6000}, 1577876400LL},  // 2020-01-01 12:00 in winter: 11:00 UTC
        {{0x50E1, 0x6000}, 1593597600LL},  // 2020-07-01 12:00 in summer: 10:00 UTC
    };
    for (const Case& c : cases) {
        const std::optional<std::time_t> when = timeFromStamp(c.stamp);
        ASSERT_TRUE(when);
        EXPECT_EQ(*when, c.expected);
        EXPECT_EQ(stampFromTime(*when), c.stamp);
    }
    ::setenv("TZ", "UTC", 1);
    ::tzset();
}

TEST(TimeFromStamp, RefusesImpossibleFieldsAndTakesEveryPossibleOne)
{
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // Apart from the all-zero one, each entry has a single fault. 31 April and 29 February 1985
    // have a day and month that are in range by themselves, and only the calendar rules them out.
    const DosStamp bad[] = {
        {0x0001, 0},       // month 0
        {0x01A1, 0},       // month 13
        {0x0020, 0},       // day 0
        {0x0021, 24 << 11},  // hour 24
        {0x0021, 60 << 5},   // minute 60
        {0x0021, 30},        // 60 seconds
        {0x009F, 0},         // 31 April
        {0x0A5D, 0},         // 29 February 1985
        {0x0000, 0},         // all zero, as a wiped entry holds
    };
    // Both functions have to agree, so that a stamp called impossible is never turned into a time.
    for (DosStamp stamp : bad) {
        EXPECT_FALSE(timeFromStamp(stamp)) << std::hex << stamp.date << " " << stamp.time;
        EXPECT_FALSE(isPossibleStamp(stamp)) << std::hex << stamp.date << " " << stamp.time;
    }
    // The two ends of the range, and a leap day that is real in 2024, against the refused one of
    // 1985.
    const DosStamp good[] = {
        {0x0021, 0},       // 1980-01-01 00:00:00
        {0x585D, 0},       // 29 February 2024
        {0xFF9F, 0xBF7D},  // 2107-12-31 23:59:58
    };
    for (DosStamp stamp : good)
        EXPECT_TRUE(isPossibleStamp(stamp)) << std::hex << stamp.date << " " << stamp.time;
}

TEST(StampText, FieldsAreShownAsStoredWithNoTimeZone)
{
    const struct {
        std::uint16_t date;
        std::uint16_t time;
        std::string shown;
    } cases[] = {
        {0x5A2C, 0x6B52, "2025-01-12 13:26:36"},
        {0x0021, 0x0000, "1980-01-01 00:00:00"},
        {0xFF9F, 0xBF7D, "2107-12-31 23:59:58"},
        {0x0000, 0xFFFF, "1980-00-00 31:63:62"},  // damaged fields are not normalised into another date
    };
    // The last case has every time bit set: hour 31, minute 63 and 31 * 2 = 62 seconds, printed as
    // they stand beside a month and day of 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(stampText({c.date, c.time}), c.shown);
    }
}

}  // namespace
}  // namespace kestrova::platform
