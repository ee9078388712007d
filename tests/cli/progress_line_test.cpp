// The progress line's words, its timing on a clock the test gives, and what
// a terminal row shows after each rewrite and after the clearing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/progress_line.h"
#include "cli/progress_report.h"

namespace kestrova::cli {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr std::int64_t mebibyte = 1024 * 1024;
constexpr std::int64_t gibibyte = 1024 * mebibyte;

TEST(ProgressText, SaysPhotosBytesPercentAndRate)
{
    struct Case {
        const char* done;
        ProgressCounts counts;
        nanoseconds elapsed;
        const char* text;
    };
    const Case cases[] = {
        {"extracted", {12, 48, 512 * mebibyte, gibibyte}, seconds(4),
         "12 of 48 photos extracted, 512.0 MiB of 1.0 GiB, 50%, 128.0 MiB/s"},
        {"added", {1, 1, 30 * 1024, 30 * 1024}, seconds(2), "1 of 1 photo added, 30.0 KiB of 30.0 KiB, 100%, 15.0 KiB/s"},
        // Searching counts what it finds, and its percentage is of the file.
        {"found", {3, std::nullopt, 300, 1000}, seconds(2), "3 photos found, 300 B of 1000 B, 30%, 150 B/s"},
        {"found", {1, std::nullopt, 0, 0}, seconds(1), "1 photo found, 0 B of 0 B, 100%, 0 B/s"},
        // Empty photos: the percentage is of the photos.
        {"extracted", {2, 4, 0, 0}, seconds(1), "2 of 4 photos extracted, 0 B of 0 B, 50%, 0 B/s"},
        // Just short of a unit is shown in it, never as 1024.0 of the one below.
        {"added", {0, 2, mebibyte - 1, 3 * gibibyte / 2}, seconds(1),
         "0 of 2 photos added, 1.0 MiB of 1.5 GiB, 0%, 1.0 MiB/s"},
        // A photo that grew while it was read never takes the line past 100%.
        {"added", {1, 1, 2000, 1000}, seconds(1), "1 of 1 photo added, 2.0 KiB of 1000 B, 100%, 2.0 KiB/s"},
        // No time gone, no rate.
        {"extracted", {0, 3, 0, 3000}, nanoseconds(0), "0 of 3 photos extracted, 0 B of 2.9 KiB, 0%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(progressText(c.done, c.counts, c.elapsed), c.text);
}

// One row of a terminal: what the writes leave on it and where the cursor is.
struct TerminalRow {
    std::string cells;
    std::size_t cursor = 0;
    std::size_t widest = 0;  // the furthest column ever written, from 1

    void apply(const std::string& text)
    {
        for (const char c : text) {
            if (c == '\r') {
                cursor = 0;
                continue;
            }
            if (cursor >= cells.size())
                cells.resize(cursor + 1, ' ');
            cells[cursor++] = c;
            widest = std::max(widest, cursor);
        }
    }

    std::string visible() const { return cells.substr(0, cells.find_last_not_of(' ') + 1); }
};

const ProgressCounts halfway{1, 2, 512, 1024};

TEST(ProgressLine, DrawnOnlyAfterTheDelayAndThenAtMostEveryRedrawInterval)
{
    ProgressLine line("extracted", seconds(1));
    for (const nanoseconds early : {nanoseconds(0), nanoseconds(milliseconds(500)), nanoseconds(milliseconds(999))}) {
        EXPECT_FALSE(line.due(early));
        EXPECT_EQ(line.update(halfway, early, 80), "");
    }
    EXPECT_EQ(line.clear(80), "") << "nothing drawn, nothing to clear";

    EXPECT_TRUE(line.due(seconds(1)));
    EXPECT_EQ(line.update(halfway, seconds(1), 80), "\r1 of 2 photos extracted, 512 B of 1.0 KiB, 50%, 512 B/s");
    EXPECT_EQ(line.update(halfway, seconds(1) + milliseconds(99), 80), "");
    EXPECT_NE(line.update(halfway, seconds(1) + redrawInterval, 80), "");
}

TEST(ProgressLine, NoDelayDrawsAtTheFirstUpdate)
{
    ProgressLine line("added", nanoseconds(0));
    EXPECT_EQ(line.update({0, 1, 0, 10}, nanoseconds(0), 80), "\r0 of 1 photo added, 0 B of 10 B, 0%");
}

TEST(ProgressLine, EachRewriteLeavesOnlyTheNewTextAndTheClearingLeavesNothing)
{
    ProgressLine line("found", nanoseconds(0));
    TerminalRow row;
    nanoseconds now(0);
    // Longer, then shorter: the shorter must not keep the longer one's tail.
    const std::vector<ProgressCounts> steps{
        {100, std::nullopt, 900 * mebibyte, gibibyte}, {1, std::nullopt, 0, gibibyte}, {2, std::nullopt, 10, 20}};
    for (const ProgressCounts& counts : steps) {
        now += redrawInterval;
        row.apply(line.update(counts, now, 80));
        EXPECT_EQ(row.visible(), progressText("found", counts, now));
    }
    row.apply(line.clear(80));
    EXPECT_EQ(row.visible(), "");
    EXPECT_EQ(row.cursor, 0U);
    EXPECT_EQ(line.clear(80), "") << "cleared once";

    // Drawn again at once after a clearing, as under a message.
    row.apply(line.update(steps[2], now, 80));
    EXPECT_EQ(row.visible(), progressText("found", steps[2], now));
}

TEST(ProgressLine, NeverReachesTheTerminalsLastColumnEvenWhenItNarrows)
{
    ProgressLine line("extracted", nanoseconds(0));
    TerminalRow row;
    const ProgressCounts counts{12, 48, 512 * mebibyte, gibibyte};
    const std::string full = progressText("extracted", counts, seconds(4));

    row.apply(line.update(counts, seconds(4), 120));
    EXPECT_EQ(row.visible(), full);
    // Narrowed to 30 columns: neither the cut line nor its cover passes column 29.
    row = {};
    row.apply(line.update(counts, seconds(4) + redrawInterval, 30));
    EXPECT_EQ(row.visible(), full.substr(0, 29));
    EXPECT_EQ(row.widest, 29U);
    row = {};
    row.apply(line.clear(30));
    EXPECT_EQ(row.widest, 29U);

    // Too narrow for any of it: nothing is written, and nothing is left to clear.
    ProgressLine narrow("extracted", nanoseconds(0));
    EXPECT_EQ(narrow.update(counts, seconds(1), 1), "");
    EXPECT_EQ(narrow.clear(1), "");
    // Width unknown (a file): the whole line.
    ProgressLine unknown("extracted", nanoseconds(0));
    EXPECT_EQ(unknown.update(counts, seconds(4), std::nullopt), "\r" + full);
}

TEST(ProgressChoice, ShownOnATerminalUnaskedAnywhereWhenAskedAndNeverWhenRefused)
{
    struct Case {
        ProgressChoice choice;
        bool terminal;
        bool shown;
    };
    const Case cases[] = {
        {ProgressChoice::whenTerminal, true, true}, {ProgressChoice::whenTerminal, false, false},
        {ProgressChoice::always, false, true},      {ProgressChoice::always, true, true},
        {ProgressChoice::never, true, false},       {ProgressChoice::never, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(progressShown(c.choice, c.terminal), c.shown)
            << static_cast<int>(c.choice) << " on a terminal: " << c.terminal;
}

TEST(ProgressDelay, WholeSecondsFromTheEnvironmentElseAboutASecond)
{
    struct Case {
        const char* value;
        nanoseconds delay;
    };
    const Case cases[] = {
        {nullptr, defaultProgressDelay}, {"", defaultProgressDelay},   {"0", seconds(0)},
        {"3", seconds(3)},               {"-1", defaultProgressDelay}, {"1.5", defaultProgressDelay},
        {"soon", defaultProgressDelay},  {"99999", defaultProgressDelay},
    };
    for (const Case& c : cases)
        EXPECT_EQ(progressDelay(c.value), c.delay) << (c.value != nullptr ? c.value : "(unset)");
}

}  // namespace
}  // namespace kestrova::cli
