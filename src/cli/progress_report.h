#pragma once
// A command's progress line on standard error, timed by the steady clock.
// One that is not shown does nothing at all: it reads no clock and writes
// nothing, so that a pipe or a log never sees it and it costs nothing.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "album/photo_copy.h"
#include "cli/progress_line.h"

namespace kestrova::cli {

// --progress, --no-progress (or -q), or neither.
enum class ProgressChoice { whenTerminal, always, never };

// Whether a command shows its progress: unasked, only on a terminal.
bool progressShown(ProgressChoice choice, bool errorIsTerminal);

// How long work lasts before its line is drawn: KESTROVA_PROGRESS_DELAY
// seconds (a whole number) where the environment gives it, else about a second.
nanoseconds progressDelay(const char* environmentValue);

class ProgressReport {
public:
    // A line that is shown where choice and standard error say so, with
    // done as its verb; the work begins now.
    ProgressReport(ProgressChoice choice, std::string_view done);
    // Clears the line.
    ~ProgressReport();
    ProgressReport(const ProgressReport&) = delete;
    ProgressReport& operator=(const ProgressReport&) = delete;

    // Whether the line is shown at all: only then are the counts of all
    // worth what they cost to learn.
    bool shown() const { return line_.has_value(); }
    // How many photos and bytes there are in all (photosAll none: as many
    // as are found).
    void setAll(std::optional<std::int64_t> photosAll, std::int64_t bytesAll);
    // A photo has been dealt with, well or not: its bytes all count.
    void photoDone(std::int64_t bytes);
    // A photo found while searching.
    void photoFound();

    // What the album store tells as it copies: the bytes so far of the
    // photo under way, so that the line moves within a large one, or how
    // far a search has come. Empty when the line is not shown, so that the
    // copy loop calls nothing at all.
    album::CopyProgress photoProgress();
    album::CopyProgress searchProgress();
    // Clears the line before a message; the next change draws it again.
    void setAside();
    // reportProblem, the line set aside first.
    void reportProblem(std::string_view text);

private:
    void bytesWithin(std::int64_t bytes);
    void searchedTo(std::int64_t bytes);
    void redraw();

    std::optional<ProgressLine> line_;
    std::chrono::steady_clock::time_point start_;
    ProgressCounts counts_;
    std::int64_t bytesBefore_ = 0;  // of the photos dealt with
};

}  // namespace kestrova::cli
