#include "platform/ncurses/frame_painter.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "platform/ncurses/cp437_glyphs.h"

#include <curses.h>

namespace kestrova::platform::ncurses {
namespace {

// What the rest of a larger terminal shows, and the notice's colours.
constexpr std::uint8_t blankAttribute = 0x07;

bool isWhole(const ScreenFrame& frame)
{
    return frame.rows > 0 && frame.columns > 0 &&
           frame.cells.size() == static_cast<std::size_t>(frame.rows) * static_cast<std::size_t>(frame.columns);
}

cchar_t cursesCell(ScreenCell cell, ColourDepth depth, bool unicode, CellLook& look)
{
    if (look.pair < 0) {
        const CursesColour colour = cursesColour(cell.attribute, depth);
        look.pair = std::max(alloc_pair(colour.foreground, colour.background), 0);
        look.bold = colour.bold;
    }
    int pair = look.pair;
    attr_t attributes = look.bold ? A_BOLD : A_NORMAL;
    wchar_t text[2] = {0, 0};
    if (unicode) {
        text[0] = static_cast<wchar_t>(unicodeGlyph(cell.character));
    } else {
        const NarrowGlyph glyph = narrowGlyph(cell.character);
        text[0] = static_cast<wchar_t>(glyph.character);
        if (glyph.lineDrawing)
            attributes |= A_ALTCHARSET;
        if (glyph.inverse)
            attributes |= A_REVERSE;
    }
    cchar_t drawn{};
    setcchar(&drawn, text, attributes, 0, &pair);
    return drawn;
}

}  // namespace

FramePainter::FramePainter(ColourDepth depth, bool unicode) : depth_(depth), unicode_(unicode)
{
    frame_.cells.assign(static_cast<std::size_t>(frame_.rows) * static_cast<std::size_t>(frame_.columns),
                        ScreenCell{});
    const cchar_t blank = cursesCell({' ', blankAttribute}, depth_, unicode_, looks_[blankAttribute]);
    wbkgrndset(stdscr, &blank);
}

void FramePainter::show(const ScreenFrame& frame)
{
    if (!isWhole(frame))
        return;
    frame_ = frame;
    if (!fits()) {
        if (!noticeShown_)
            drawNotice();
        return;
    }
    if (noticeShown_) {
        noticeShown_ = false;
        drawn_.clear();
        werase(stdscr);
    }
    drawChangedCells();
    placeCursor();
    wrefresh(stdscr);
}

void FramePainter::repaint()
{
    noticeShown_ = false;
    drawn_.clear();
    werase(stdscr);
    clearok(curscr, TRUE);
    if (!fits()) {
        drawNotice();
        return;
    }
    drawChangedCells();
    placeCursor();
    wrefresh(stdscr);
}

bool FramePainter::onFrame(int row, int column) const
{
    return row >= 0 && column >= 0 && row < frame_.rows && column < frame_.columns;
}

bool FramePainter::fits() const
{
    return getmaxy(stdscr) >= frame_.rows && getmaxx(stdscr) >= frame_.columns;
}

void FramePainter::drawNotice()
{
    const std::string notice = "Kestrova needs a terminal of at least " + std::to_string(frame_.columns) + "x" +
                               std::to_string(frame_.rows) + "; this one is " + std::to_string(getmaxx(stdscr)) +
                               "x" + std::to_string(getmaxy(stdscr)) + ".";
    werase(stdscr);
    mvwaddnstr(stdscr, 0, 0, notice.c_str(), getmaxx(stdscr));
    if (cursorVisibility_ != 0)
        curs_set(cursorVisibility_ = 0);
    noticeShown_ = true;
    drawn_.clear();
    wrefresh(stdscr);
}

void FramePainter::drawChangedCells()
{
    const bool everything = drawn_.size() != frame_.cells.size();
    if (everything)
        drawn_.assign(frame_.cells.size(), ScreenCell{});
    std::vector<cchar_t> run;
    for (int row = 0; row < frame_.rows; ++row) {
        const std::size_t rowStart = static_cast<std::size_t>(row) * static_cast<std::size_t>(frame_.columns);
        int column = 0;
        while (column < frame_.columns) {
            auto changed = [&](int at) { return everything || frame_.cells[rowStart + at] != drawn_[rowStart + at]; };
            if (!changed(column)) {
                ++column;
                continue;
            }
            const int runStart = column;
            run.clear();
            for (; column < frame_.columns && changed(column); ++column) {
                const ScreenCell cell = frame_.cells[rowStart + column];
                run.push_back(cursesCell(cell, depth_, unicode_, looks_[cell.attribute]));
                drawn_[rowStart + column] = cell;
            }
            mvwadd_wchnstr(stdscr, row, runStart, run.data(), static_cast<int>(run.size()));
        }
    }
}

void FramePainter::placeCursor()
{
    const CursorState& cursor = frame_.cursor;
    const int visibility = cursor.visible && onFrame(cursor.row, cursor.column) ? 1 : 0;
    // A hidden cursor may stay wherever the last character left it.
    leaveok(stdscr, visibility == 0);
    if (visibility != 0)
        wmove(stdscr, cursor.row, cursor.column);
    if (visibility != cursorVisibility_)
        curs_set(cursorVisibility_ = visibility);
}

}  // namespace kestrova::platform::ncurses
