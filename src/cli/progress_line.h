#pragma once
// The line that tells how far a long command has come, as text: what it
// says, when it is due, and what rewrites it in place or clears it. Nothing
// here reads a clock or writes anywhere (progress_report.* does), so every
// instant is the caller's: time since the work began.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrova::cli {

using std::chrono::nanoseconds;

struct ProgressCounts {
    std::int64_t photosDone = 0;
    std::optional<std::int64_t> photosAll;  // none: the photos are counted as they are found
    std::int64_t bytesDone = 0;
    std::int64_t bytesAll = 0;
};

// "12 of 48 photos extracted, 345.6 MiB of 1.0 GiB, 34%, 120.5 MiB/s", with
// done as the verb; with no count of all the photos, "3 photos found, ...".
// The percentage is of the bytes (of the photos when there are none), the
// rate the bytes done over the time since the work began.
std::string progressText(std::string_view done, const ProgressCounts& counts, nanoseconds elapsed);

// Short work shows no line at all: it would only flash.
inline constexpr nanoseconds defaultProgressDelay = std::chrono::seconds(1);
// Often enough to look alive, seldom enough that a log it is forced into stays small.
inline constexpr nanoseconds redrawInterval = std::chrono::milliseconds(100);

class ProgressLine {
public:
    ProgressLine(std::string_view done, nanoseconds delay);

    // Whether a drawing at elapsed would write anything: after the delay,
    // and a redraw interval after the last drawing.
    bool due(nanoseconds elapsed) const;

    // What to write for the line to show counts at elapsed: nothing unless
    // it is due. The text begins with a carriage return, is cut to
    // columns - 1 characters (so that it never wraps; columns: none when
    // unknown), and spaces cover what is left of a longer line before it.
    std::string update(const ProgressCounts& counts, nanoseconds elapsed, std::optional<int> columns);

    // What erases a drawn line and leaves the cursor at its start, for a
    // message or the end of the work; nothing when none is drawn. The next
    // update after the delay draws the line again at once.
    std::string clear(std::optional<int> columns);

private:
    std::string done_;
    nanoseconds delay_;
    std::optional<nanoseconds> lastDrawn_;
    std::size_t shownLength_ = 0;  // 0: nothing on the line
};

}  // namespace kestrova::cli
