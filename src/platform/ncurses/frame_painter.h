#pragma once
// Draws the kit's frames on the terminal, sending only the cells that
// changed, through the pacer. A frame is centred on a larger terminal and
// drawn from the top-left corner on one of its size or smaller. Until an
// ncurses screen is open the painter clears the screen itself; from then on
// ncurses clears it, and its own screen is left untouched between clears so
// that reading keys never redraws over a frame. On a smaller terminal the
// frame is shown as far as it goes while everything cut off is blank (an
// 80x24 terminal loses only an empty last row); once something would fall
// outside, a notice saying what to do takes the screen's place, until the
// terminal is large enough again.
#include <utility>
#include <vector>

#include "platform/ncurses/frame_pacer.h"
#include "platform/ncurses/terminal_writer.h"
#include "platform/ncurses/vga_colours.h"
#include "platform/terminal.h"

namespace kestrova::platform::ncurses {

class FramePainter {
public:
    // The terminal's strings come from the current terminfo entry.
    FramePainter(ColourDepth depth, bool unicode, FramePacer& output, int rows, int columns);
    // Leaves the terminal's attributes normal (sent, not yet flushed).
    ~FramePainter();
    FramePainter(const FramePainter&) = delete;
    FramePainter& operator=(const FramePainter&) = delete;

    // An ncurses screen is open on the terminal now, and clears it from here on.
    void adoptCurses();
    // Another program had the terminal meanwhile: its attributes, cursor
    // place and cursor visibility are unknown (repaint() then draws all).
    void forgetTerminal();
    // The terminal's size; repaint() shows the frame at a new size.
    void setTerminalSize(int rows, int columns);
    int terminalRows() const { return rows_; }
    int terminalColumns() const { return columns_; }

    void show(const ScreenFrame& frame);
    // The frame last shown (or to be shown once the terminal is large enough).
    const ScreenFrame& frame() const { return frame_; }
    // The same, taken out of a painter about to go.
    ScreenFrame takeFrame() { return std::move(frame_); }
    // Draws the last frame again in full (or the notice): after a size change,
    // or whenever what the terminal shows cannot be trusted.
    void repaint();

    bool showsNotice() const { return noticeShown_; }
    // The colours and symbols picture cells may use here.
    CellCapabilities cellCapabilities() const;
    // The frame's cell at a terminal cell, or false when it lies off the frame.
    bool toFrame(int& row, int& column) const;

private:
    // A run of changed cells on one row, all drawn with one look.
    struct Run {
        int row;
        int start;
        int end;
        Look look;
    };

    bool fits() const;
    void placeFrame();
    int shownRows() const;
    int shownColumns() const;
    void handOverToCurses();
    void clearScreen();
    void clearOwnScreen();
    void drawNotice();
    void drawChangedCells();
    void joinCloseRuns(std::vector<Run>& runs) const;
    void drawCell(ScreenCell cell);
    void placeCursor();
    Look lookOf(ScreenCell cell) const;
    void send();

    ColourDepth depth_;
    bool unicode_;
    FramePacer& output_;
    int rows_;
    int columns_;
    bool curses_ = false;
    TerminalWriter writer_;
    ScreenFrame frame_;
    std::vector<ScreenCell> drawn_;  // what the screen holds; empty: unknown
    // drawChangedCells()'s working lists, kept for their room.
    std::vector<Run> runs_;
    std::vector<bool> done_;
    bool noticeShown_ = false;
    int top_ = 0;  // where the frame's top-left cell stands on the terminal
    int left_ = 0;
};

}  // namespace kestrova::platform::ncurses
