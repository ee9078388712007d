#pragma once
// A command's progress line on standard error, timed by the steady clock.
// One that is not shown does nothing at all: it reads no clock and writes
// nothing, so that a pipe or a log never sees it and it costs nothing.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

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
    ProgressReport(ProgressChoice choice, std::string_view done, ProgressCounts all);
    // Clears the line.
    ~ProgressReport();
    ProgressReport(const ProgressReport&) = delete;
    ProgressReport& operator=(const ProgressReport&) = delete;

    bool shown() const { return line_.has_value(); }
    // A photo has been dealt with, well or not: its bytes all count.
    void photoDone(std::int64_t bytes);
    // A photo found while searching, and how far the search has come.
    void photoFound();
    void searchedTo(std::int64_t bytes);
    // So far into the photo under way: the line moves within a large one.
    void bytesWithin(std::int64_t bytes);
    // Clears the line before a message; the next change draws it again.
    void setAside();

private:
    void redraw();

    std::optional<ProgressLine> line_;
    std::chrono::steady_clock::time_point start_;
    ProgressCounts counts_;
    std::int64_t bytesBefore_ = 0;  // of the photos dealt with
};

}  // namespace kestrova::cli
