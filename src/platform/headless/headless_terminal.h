#pragma once
// A terminal for tests: input comes from a script of keys and clicks, every
// presented frame is kept for inspection, tones are recorded. A script that
// runs out ends the process at once, so a test can never hang on input.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/terminal.h"

namespace kestrova::platform {

struct ToneRecord {
    int frequencyHz = 0;
    int clockTicks = 0;
    std::size_t framesBefore = 0;  // frames presented before the tone sounded
    bool operator==(const ToneRecord&) const = default;
};

class HeadlessTerminal final : public Terminal {
public:
    explicit HeadlessTerminal(TerminalStart startAnswer = TerminalStart::ready, bool mouse = false);

    void pressKey(int key);
    void pressKeys(std::initializer_list<int> keys);
    void click(int row, int column);
    std::size_t inputLeft() const { return script_.size(); }

    TerminalStart start() override;
    void stop() override;
    bool hasMouse() const override { return mouse_; }
    // 256 colours and Unicode unless a test sets otherwise.
    CellCapabilities cellCapabilities() const override { return capabilities_; }
    void setCellCapabilities(CellCapabilities capabilities) { capabilities_ = capabilities; }
    // 80x25 unless a test sets otherwise.
    TerminalSize size() const override { return size_; }
    void setSize(TerminalSize size) { size_ = size; }
    void present(const ScreenFrame& frame) override;
    InputEvent readInput() override;
    void tone(int frequencyHz, int clockTicks) override;

    int startCalls() const { return startCalls_; }
    bool running() const { return running_; }
    const std::vector<ScreenFrame>& frames() const { return frames_; }
    // The last frame presented; an empty frame before the first.
    const ScreenFrame& lastFrame() const;
    // The frame that was on screen when input number `index` (from 0) was read.
    const ScreenFrame& frameAtInput(std::size_t index) const;
    std::size_t inputsRead() const { return framesAtInput_.size(); }
    const std::vector<ToneRecord>& tones() const { return tones_; }

private:
    TerminalStart startAnswer_;
    bool mouse_;
    CellCapabilities capabilities_;
    TerminalSize size_;
    bool running_ = false;
    int startCalls_ = 0;
    std::deque<InputEvent> script_;
    std::vector<ScreenFrame> frames_;
    std::vector<ScreenFrame> framesAtInput_;
    std::vector<ToneRecord> tones_;
    ScreenFrame empty_;
};

// Reading frames back: characters as bytes of the PC character set.
std::string rowText(const ScreenFrame& frame, int row);
std::string cellText(const ScreenFrame& frame, int row, int column, int count);
std::uint8_t attributeAt(const ScreenFrame& frame, int row, int column);

}  // namespace kestrova::platform
