#pragma once
// Draws the kit's frames on the terminal, from its top-left corner, sending
// only the cells that changed, through the pacer. Until an ncurses screen is
// open the painter clears the screen itself; from then on ncurses clears it,
// and its own screen is left untouched between clears so that reading keys
// never redraws over a frame. While the terminal is smaller than the frame,
// a one-line notice takes the screen's place; once it is large enough again,
// the frame comes back.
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
    // Draws the last frame again in full (or the notice): after a size change,
    // or whenever what the terminal shows cannot be trusted.
    void repaint();

    bool showsNotice() const { return noticeShown_; }
    // Whether a terminal cell lies on the frame.
    bool onFrame(int row, int column) const;

private:
    // A run of changed cells on one row, all drawn with one look.
    struct Run {
        int row;
        int start;
        int end;
        Look look;
    };

    bool fits() const;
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
    bool noticeShown_ = false;
};

}  // namespace kestrova::platform::ncurses
