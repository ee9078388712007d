#include "cli/progress_line.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace kestrova::cli {
namespace {

// "512 B", "30.0 KiB", "345.6 MiB", "1.0 GiB": a tenth of the unit, never 1024.0 of one.
std::string byteAmount(double bytes)
{
    if (bytes < 1024)
        return std::to_string(static_cast<std::int64_t>(bytes)) + " B";
    static constexpr std::array<const char*, 4> units{"KiB", "MiB", "GiB", "TiB"};
    std::size_t unit = 0;
    bytes /= 1024;
    while (bytes >= 1023.95 && unit + 1 < units.size()) {
        bytes /= 1024;
        ++unit;
    }
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.1f %s", bytes, units[unit]);
    return text.data();
}

std::string photoCount(std::string_view done, const ProgressCounts& counts)
{
    std::string text = std::to_string(counts.photosDone);
    if (counts.photosAll)
        text += " of " + std::to_string(*counts.photosAll);
    const std::int64_t last = counts.photosAll.value_or(counts.photosDone);
    text += last == 1 ? " photo " : " photos ";
    text += done;
    return text;
}

std::int64_t percentOf(std::int64_t part, std::int64_t whole)
{
    return whole > 0 ? std::clamp<std::int64_t>(part * 100 / whole, 0, 100) : 100;
}

}  // namespace

std::string progressText(std::string_view done, const ProgressCounts& counts, nanoseconds elapsed)
{
    const std::int64_t percent = counts.bytesAll > 0 || !counts.photosAll
                                     ? percentOf(counts.bytesDone, counts.bytesAll)
                                     : percentOf(counts.photosDone, *counts.photosAll);
    std::string text = photoCount(done, counts) + ", " + byteAmount(static_cast<double>(counts.bytesDone)) + " of " +
                       byteAmount(static_cast<double>(counts.bytesAll)) + ", " + std::to_string(percent) + "%";
    const double seconds = std::chrono::duration<double>(elapsed).count();
    if (seconds > 0)
        text += ", " + byteAmount(static_cast<double>(counts.bytesDone) / seconds) + "/s";
    return text;
}

ProgressLine::ProgressLine(std::string_view done, nanoseconds delay) : done_(done), delay_(delay) {}

namespace {

// The most characters a line may hold without wrapping: a terminal may
// move to the next row once its last column is written.
std::size_t roomOn(std::optional<int> columns)
{
    return columns ? static_cast<std::size_t>(std::max(*columns - 1, 0)) : std::string::npos;
}

}  // namespace

bool ProgressLine::due(nanoseconds elapsed) const
{
    return elapsed >= delay_ && (!lastDrawn_ || elapsed - *lastDrawn_ >= redrawInterval);
}

std::string ProgressLine::update(const ProgressCounts& counts, nanoseconds elapsed, std::optional<int> columns)
{
    if (!due(elapsed))
        return {};
    const std::size_t room = roomOn(columns);
    const std::string text = progressText(done_, counts, elapsed).substr(0, room);
    if (text.empty())
        return {};
    lastDrawn_ = elapsed;
    // What is left of a longer line, but never past the room a narrowed terminal has.
    const std::size_t cover = std::min(shownLength_, room);
    std::string line = "\r" + text;
    if (cover > text.size())
        line.append(cover - text.size(), ' ');
    shownLength_ = std::max(text.size(), cover);
    return line;
}

std::string ProgressLine::clear(std::optional<int> columns)
{
    if (shownLength_ == 0)
        return {};
    std::string blank = "\r";
    blank.append(std::min(shownLength_, roomOn(columns)), ' ');
    blank += '\r';
    shownLength_ = 0;
    // Back at once under a message, rather than an interval later.
    lastDrawn_.reset();
    return blank;
}

}  // namespace kestrova::cli
