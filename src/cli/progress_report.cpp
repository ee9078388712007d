/*
 * Keeps the counts behind the progress line and writes that line to standard error. The commands
 * and the copying code report bytes and photos here; each report updates the counts and calls
 * redraw, which asks the ProgressLine whether a drawing is due. When no line is wanted line_ stays
 * empty and the counts are kept without being drawn. A drawn line is cleared before a message and
 * on destruction.
 */
#include "cli/progress_report.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/messages.h"
#include "platform/stream_terminal.h"

namespace kestrova::cli {
namespace {

void writeOut(const std::string& text)
{
    if (!text.empty())
        std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace

bool progressShown(ProgressChoice choice, bool errorIsTerminal)
{
    return choice == ProgressChoice::always || (choice == ProgressChoice::whenTerminal && errorIsTerminal);
}

nanoseconds progressDelay(const char* environmentValue)
{
    const std::string_view value = environmentValue != nullptr ? environmentValue : "";
    // At most four digits pass, so stoi below can neither throw nor overflow: the longest delay is
    // 9999 seconds, and 0 means none. A sign, a unit or a space, as in "2s", gives the default.
    if (value.empty() || value.size() > 4 || value.find_first_not_of("0123456789") != std::string_view::npos)
        return defaultProgressDelay;
    return std::chrono::seconds(std::stoi(std::string(value)));
}

ProgressReport::ProgressReport(ProgressChoice choice, std::string_view done)
{
    if (!progressShown(choice, platform::standardErrorIsTerminal()))
        return;
    line_.emplace(done, progressDelay(std::getenv("KESTROVA_PROGRESS_DELAY")));
    start_ = std::chrono::steady_clock::now();
}

// Clears the line however the command returns, so that what is written next starts on an empty
// row.
ProgressReport::~ProgressReport() { setAside(); }

void ProgressReport::setAll(std::optional<std::int64_t> photosAll, std::int64_t bytesAll)
{
    counts_.photosAll = photosAll;
    counts_.bytesAll = bytesAll;
}

void ProgressReport::redraw()
{
    if (!line_)
        return;
    // The clock alone for most calls: a chunk copied costs no system call more.
    const nanoseconds elapsed = std::chrono::steady_clock::now() - start_;
    // In the background nothing is drawn and the time of the last drawing stays as it was, so the
    // line comes back with the first report after a return to the foreground.
    if (!line_->due(elapsed) || !platform::standardErrorInForeground())
        return;
    writeOut(line_->update(counts_, elapsed, platform::terminalColumns(platform::StandardStream::error)));
}

void ProgressReport::photoDone(std::int64_t bytes)
{
    // bytesBefore_ holds the finished photos only. After one of 100 bytes, bytesWithin(30) shows
    // 130, and photoDone(50) then sets 150 rather than adding to the 130.
    bytesBefore_ += bytes;
    ++counts_.photosDone;
    counts_.bytesDone = bytesBefore_;
    redraw();
}

void ProgressReport::photoFound()
{
    ++counts_.photosDone;
    redraw();
}

void ProgressReport::searchedTo(std::int64_t bytes)
{
    // A position from the start of the search, not a step, so it replaces the earlier value.
    bytesBefore_ = bytes;
    counts_.bytesDone = bytes;
    redraw();
}

void ProgressReport::bytesWithin(std::int64_t bytes)
{
    counts_.bytesDone = bytesBefore_ + bytes;
    redraw();
}

album::CopyProgress ProgressReport::photoProgress()
{
    if (!shown())
        return {};
    // The lambda captures nothing and finds the report through the pointer beside it, so this
    // object must stay alive and in place while the copy uses the result.
    return {[](void* report, std::int64_t bytes) { static_cast<ProgressReport*>(report)->bytesWithin(bytes); }, this};
}

album::CopyProgress ProgressReport::searchProgress()
{
    if (!shown())
        return {};
    return {[](void* report, std::int64_t bytes) { static_cast<ProgressReport*>(report)->searchedTo(bytes); }, this};
}

void ProgressReport::setAside()
{
    if (line_)
        writeOut(line_->clear(platform::terminalColumns(platform::StandardStream::error)));
}

void ProgressReport::reportProblem(std::string_view text)
{
    // Without this the message would begin in the middle of the drawn line.
    setAside();
    cli::reportProblem(text);
}

}  // namespace kestrova::cli
