/*
 * Feeds scripted input to the code under test and records what it shows. Keys and clicks join one
 * queue in call order; readInput takes from the front and first copies the newest frame, tying
 * each input to the screen it answered. Tones are placed in time by the number of frames presented
 * so far. The free functions at the end read text and attributes back out of any frame, treating
 * cells outside it as absent.
 */
#include "platform/headless/headless_terminal.h"

#include <cstdio>
#include <cstdlib>

namespace kestrova::platform {

HeadlessTerminal::HeadlessTerminal(TerminalStart startAnswer, bool mouse) : startAnswer_(startAnswer), mouse_(mouse) {}

void HeadlessTerminal::pressKey(int key) { script_.push_back({InputKind::key, key, 0, 0}); }

void HeadlessTerminal::pressKeys(std::initializer_list<int> keys)
{
    for (int key : keys)
        pressKey(key);
}

void HeadlessTerminal::click(int row, int column) { script_.push_back({InputKind::click, 0, row, column}); }

TerminalStart HeadlessTerminal::start()
{
    ++startCalls_;
    // Any answer but ready leaves the terminal not running, though the call is still counted.
    running_ = startAnswer_ == TerminalStart::ready;
    return startAnswer_;
}

void HeadlessTerminal::stop() { running_ = false; }

void HeadlessTerminal::present(const ScreenFrame& frame) { frames_.push_back(frame); }

InputEvent HeadlessTerminal::readInput()
{
    if (script_.empty()) {
        std::fputs("headless terminal: script ran out of input\n", stderr);
        std::abort();
    }
    // Copied before the event is taken, so entry 0 belongs to the first input; before any frame is
    // presented the copy is the empty one.
    framesAtInput_.push_back(lastFrame());
    const InputEvent next = script_.front();
    script_.pop_front();
    return next;
}

void HeadlessTerminal::tone(int frequencyHz, int clockTicks)
{
    tones_.push_back({frequencyHz, clockTicks, frames_.size()});
}

const ScreenFrame& HeadlessTerminal::lastFrame() const { return frames_.empty() ? empty_ : frames_.back(); }

const ScreenFrame& HeadlessTerminal::frameAtInput(std::size_t index) const
{
    return index < framesAtInput_.size() ? framesAtInput_[index] : empty_;
}

namespace {

const ScreenCell* cellAt(const ScreenFrame& frame, int row, int column)
{
    if (row < 0 || row >= frame.rows || column < 0 || column >= frame.columns)
        return nullptr;
    // Cells lie row by row: with 80 columns, row 2, column 5 is cell 165. The size check below
    // covers a frame holding fewer cells than its rows and columns promise.
    const std::size_t index = static_cast<std::size_t>(row) * frame.columns + column;
    return index < frame.cells.size() ? &frame.cells[index] : nullptr;
}

}  // namespace

std::string cellText(const ScreenFrame& frame, int row, int column, int count)
{
    std::string text;
    for (int at = column; at < column + count; ++at) {
        const ScreenCell* cell = cellAt(frame, row, at);
        // Text ends at the frame's edge: 10 characters asked for from column 75 of 80 give 5.
        if (!cell)
            break;
        text += static_cast<char>(cell->character);
    }
    return text;
}

std::string rowText(const ScreenFrame& frame, int row) { return cellText(frame, row, 0, frame.columns); }

std::uint8_t attributeAt(const ScreenFrame& frame, int row, int column)
{
    const ScreenCell* cell = cellAt(frame, row, column);
    return cell ? cell->attribute : 0;
}

}  // namespace kestrova::platform
