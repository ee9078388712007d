#pragma once
// Draws the kit's frames on the current ncurses screen, from its top-left
// corner. Only cells that changed are touched, so ncurses sends only those.
// While the terminal is smaller than the frame, a one-line notice takes the
// screen's place; once it is large enough again, the frame comes back.
#include <array>
#include <vector>

#include "platform/ncurses/vga_colours.h"
#include "platform/terminal.h"

namespace kestrova::platform::ncurses {

// How one attribute is drawn: its colour pair and boldness.
struct CellLook {
    int pair = -1;  // -1: not worked out yet
    bool bold = false;
};

class FramePainter {
public:
    FramePainter(ColourDepth depth, bool unicode);

    void show(const ScreenFrame& frame);
    // Draws the last frame again in full (or the notice): after a size change,
    // or whenever what the terminal shows cannot be trusted.
    void repaint();

    bool showsNotice() const { return noticeShown_; }
    // Whether a terminal cell lies on the frame.
    bool onFrame(int row, int column) const;

private:
    bool fits() const;
    void drawNotice();
    void drawChangedCells();
    void placeCursor();

    ColourDepth depth_;
    bool unicode_;
    ScreenFrame frame_;
    std::vector<ScreenCell> drawn_;  // what the screen holds; empty: unknown
    bool noticeShown_ = false;
    int cursorVisibility_ = -1;
    // Each attribute's look, worked out once.
    std::array<CellLook, 256> looks_{};
};

}  // namespace kestrova::platform::ncurses
