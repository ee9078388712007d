#include "platform/ncurses/frame_painter.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>

#include "platform/cp437.h"
#include "platform/ncurses/cp437_glyphs.h"

#include <curses.h>

namespace kestrova::platform::ncurses {
namespace {

// What the rest of a larger terminal shows, and the notice's colours: the
// cell a clear leaves, drawn in the terminal's own colours (its theme's
// background, not the VGA black of the attribute).
constexpr std::uint8_t blankAttribute = 0x07;
constexpr ScreenCell blankCell{' ', blankAttribute};

bool isWhole(const ScreenFrame& frame)
{
    return frame.rows > 0 && frame.columns > 0 &&
           frame.cells.size() == static_cast<std::size_t>(frame.rows) * static_cast<std::size_t>(frame.columns);
}

// A character's UTF-8 bytes.
struct Utf8 {
    char bytes[4];
    std::size_t size;
    std::string_view view() const { return {bytes, size}; }
};

Utf8 utf8(char32_t code)
{
    if (code < 0x80)
        return {{static_cast<char>(code)}, 1};
    if (code < 0x800)
        return {{static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))}, 2};
    if (code < 0x10000)
        return {{static_cast<char>(0xE0 | (code >> 12)), static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
                 static_cast<char>(0x80 | (code & 0x3F))},
                3};
    return {{static_cast<char>(0xF0 | (code >> 18)), static_cast<char>(0x80 | ((code >> 12) & 0x3F)),
             static_cast<char>(0x80 | ((code >> 6) & 0x3F)), static_cast<char>(0x80 | (code & 0x3F))},
            4};
}

// Rewriting a cell or two between runs costs less than moving over them.
constexpr int longestGapRewritten = 3;

// A cell that shows nothing: a space (or a blank glyph) on black. A
// picture cell always shows something of its picture.
bool looksBlank(ScreenCell cell)
{
    const bool blankGlyph = cell.character == ' ' || cell.character == 0 || cell.character == 0xFF;
    return !cell.picture && blankGlyph && (cell.attribute & 0x70) == 0;
}

// The words of text in lines of at most width characters; a word longer
// than a line is cut.
std::vector<std::string> wrapped(const std::string& text, int width)
{
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        std::string word = text.substr(at, end - at);
        at = end + 1;
        while (static_cast<int>(word.size()) > width) {
            if (!line.empty())
                lines.push_back(std::move(line));
            line.clear();
            lines.push_back(word.substr(0, static_cast<std::size_t>(width)));
            word.erase(0, static_cast<std::size_t>(width));
        }
        if (word.empty())
            continue;
        if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
            lines.push_back(std::move(line));
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty())
        lines.push_back(std::move(line));
    return lines;
}

}  // namespace

FramePainter::FramePainter(ColourDepth depth, bool unicode, FramePacer& output, int rows, int columns)
    : depth_(depth),
      unicode_(unicode),
      output_(output),
      rows_(rows),
      columns_(columns),
      writer_(currentTerminalStrings())
{
    frame_.cells.assign(static_cast<std::size_t>(frame_.rows) * static_cast<std::size_t>(frame_.columns),
                        ScreenCell{});
    placeFrame();
}

void FramePainter::adoptCurses()
{
    curses_ = true;
    writer_.forgetCursor();
    // ncurses clears the screen and shows the notice in the terminal's own colours.
    int pair = 0;
    const wchar_t text[2] = {L' ', 0};
    cchar_t blank{};
    setcchar(&blank, text, A_NORMAL, 0, &pair);
    wbkgrndset(stdscr, &blank);
}

// The reset goes out with whatever the owner sends next.
FramePainter::~FramePainter()
{
    writer_.resetLook();
    send();
}

void FramePainter::forgetTerminal()
{
    writer_.forget();
    writer_.forgetCursor();
}

void FramePainter::setTerminalSize(int rows, int columns)
{
    rows_ = rows;
    columns_ = columns;
    placeFrame();
}

void FramePainter::show(const ScreenFrame& frame)
{
    if (!isWhole(frame))
        return;
    const bool moved = frame.rows != frame_.rows || frame.columns != frame_.columns;
    frame_ = frame;
    if (moved)
        placeFrame();
    if (!fits()) {
        if (!noticeShown_)
            drawNotice();
        return;
    }
    // After the notice, or before a frame of this size was drawn, what the
    // screen holds is unknown.
    if (noticeShown_ || drawn_.size() != frame_.cells.size()) {
        noticeShown_ = false;
        clearScreen();
    }
    drawChangedCells();
    placeCursor();
    send();
}

void FramePainter::repaint()
{
    noticeShown_ = false;
    placeFrame();
    if (!fits()) {
        drawNotice();
        return;
    }
    clearScreen();
    drawChangedCells();
    placeCursor();
    send();
}

bool FramePainter::toFrame(int& row, int& column) const
{
    const int frameRow = row - top_;
    const int frameColumn = column - left_;
    if (frameRow < 0 || frameColumn < 0 || frameRow >= shownRows() || frameColumn >= shownColumns())
        return false;
    row = frameRow;
    column = frameColumn;
    return true;
}

// Centred where there is room, as full-screen dialogs are; at the top-left
// corner where there is not.
void FramePainter::placeFrame()
{
    top_ = std::max((rows_ - frame_.rows) / 2, 0);
    left_ = std::max((columns_ - frame_.columns) / 2, 0);
}

int FramePainter::shownRows() const { return std::min(rows_, frame_.rows); }
int FramePainter::shownColumns() const { return std::min(columns_, frame_.columns); }

bool FramePainter::fits() const
{
    if (rows_ >= frame_.rows && columns_ >= frame_.columns)
        return true;
    for (int row = 0; row < frame_.rows; ++row) {
        const std::size_t rowStart = static_cast<std::size_t>(row) * static_cast<std::size_t>(frame_.columns);
        for (int column = row < shownRows() ? shownColumns() : 0; column < frame_.columns; ++column) {
            if (!looksBlank(frame_.cells[rowStart + column]))
                return false;
        }
    }
    return true;
}

// Through ncurses, once it has a screen, which then holds a screen as blank
// as the terminal's, so that it has nothing to redraw while it reads keys.
void FramePainter::clearScreen()
{
    if (curses_) {
        handOverToCurses();
        werase(stdscr);
        clearok(curscr, TRUE);
        wrefresh(stdscr);
        writer_.forget();
    } else {
        clearOwnScreen();
    }
    writer_.setWidth(columns_);
    drawn_.assign(frame_.cells.size(), blankCell);
}

// As ncurses would clear it: in the blank colours, with spaces where the
// terminal's clear would leave its own background.
void FramePainter::clearOwnScreen()
{
    writer_.setWidth(columns_);
    writer_.setLook(lookOf(blankCell));
    writer_.clearScreen();
    if (!writer_.clearsInLookColours()) {
        for (int row = 0; row < rows_; ++row) {
            // Never the bottom-right cell: some terminals scroll after it.
            const int width = row == rows_ - 1 ? columns_ - 1 : columns_;
            writer_.moveTo(row, 0);
            writer_.text(std::string(static_cast<std::size_t>(std::max(width, 0)), ' '), width);
        }
    }
}

void FramePainter::drawNotice()
{
    const std::string notice = "Kestrova needs a terminal of at least " + std::to_string(frame_.columns) + "x" +
                               std::to_string(frame_.rows) + "; this one is " + std::to_string(columns_) + "x" +
                               std::to_string(rows_) + ". Enlarge it, or press Esc to leave.";
    // Centred, with a margin where there is room for one.
    const int width = columns_ >= 40 ? columns_ - 4 : std::max(columns_, 1);
    const std::vector<std::string> lines = wrapped(notice, width);
    const int firstRow = std::max((rows_ - static_cast<int>(lines.size())) / 2, 0);
    writer_.showCursor(false);
    if (curses_) {
        handOverToCurses();
        werase(stdscr);
        for (std::size_t at = 0; at < lines.size() && firstRow + static_cast<int>(at) < rows_; ++at)
            mvwaddnstr(stdscr, firstRow + static_cast<int>(at), (columns_ - static_cast<int>(lines[at].size())) / 2,
                       lines[at].c_str(), columns_);
        clearok(curscr, TRUE);
        wrefresh(stdscr);
        writer_.forget();
    } else {
        clearOwnScreen();
        for (std::size_t at = 0; at < lines.size() && firstRow + static_cast<int>(at) < rows_; ++at) {
            writer_.moveTo(firstRow + static_cast<int>(at), (columns_ - static_cast<int>(lines[at].size())) / 2);
            writer_.text(lines[at], static_cast<int>(lines[at].size()));
        }
        send();
    }
    noticeShown_ = true;
    drawn_.clear();
}

// ncurses draws as if the attributes were normal, as it left them, and only
// after everything sent before it.
void FramePainter::handOverToCurses()
{
    writer_.resetLook();
    send();
    output_.flush();
}

CellCapabilities FramePainter::cellCapabilities() const
{
    const int colours = depth_ == ColourDepth::cube ? 256 : depth_ == ColourDepth::sixteen ? 16 : 8;
    return {colours, unicode_};
}

Look FramePainter::lookOf(ScreenCell cell) const
{
    if (cell.picture)
        return {cell.foreground, cell.background, false, false};
    // Drawn again as a clear leaves it, whatever stood there meanwhile.
    if (cell == blankCell)
        return Look{};
    const CursesColour colour = cursesColour(cell.attribute, depth_);
    return {colour.foreground, colour.background, colour.bold, !unicode_ && narrowGlyph(cell.character).inverse};
}

void FramePainter::drawChangedCells()
{
    static_assert(sizeof(ScreenCell) == 8 && std::has_unique_object_representations_v<ScreenCell>,
                  "cells compare as bytes");
    std::vector<Run>& runs = runs_;
    runs.clear();
    const int columns = shownColumns();
    for (int row = 0; row < shownRows(); ++row) {
        const std::size_t rowStart = static_cast<std::size_t>(row) * static_cast<std::size_t>(frame_.columns);
        // Most rows of most frames are as they were.
        if (std::memcmp(frame_.cells.data() + rowStart, drawn_.data() + rowStart,
                        static_cast<std::size_t>(columns) * sizeof(ScreenCell)) == 0)
            continue;
        for (int column = 0; column < columns; ++column) {
            const ScreenCell cell = frame_.cells[rowStart + column];
            if (std::memcmp(&cell, &drawn_[rowStart + column], sizeof cell) == 0)
                continue;
            const Look look = lookOf(cell);
            if (!runs.empty() && runs.back().row == row && runs.back().end == column && runs.back().look == look)
                ++runs.back().end;
            else
                runs.push_back({row, column, column + 1, look});
            drawn_[rowStart + column] = cell;
        }
    }
    joinCloseRuns(runs);
    // A colour change costs more than a cursor move: the runs in the look the
    // terminal has go first, then each other look's runs together.
    std::vector<bool>& done = done_;
    done.assign(runs.size(), false);
    for (std::size_t left = runs.size(); left > 0;) {
        Look look = runs[static_cast<std::size_t>(std::find(done.begin(), done.end(), false) - done.begin())].look;
        for (std::size_t at = 0; at < runs.size(); ++at) {
            if (!done[at] && writer_.hasLook(runs[at].look)) {
                look = runs[at].look;
                break;
            }
        }
        writer_.setLook(look);
        for (std::size_t at = 0; at < runs.size(); ++at) {
            if (done[at] || !(runs[at].look == look))
                continue;
            const Run& run = runs[at];
            writer_.moveTo(top_ + run.row, left_ + run.start);
            const std::size_t rowStart = static_cast<std::size_t>(run.row) * static_cast<std::size_t>(frame_.columns);
            for (int column = run.start; column < run.end; ++column)
                drawCell(frame_.cells[rowStart + column]);
            done[at] = true;
            --left;
        }
    }
}

// In place: each run either joins the last one kept or is kept itself.
void FramePainter::joinCloseRuns(std::vector<Run>& runs) const
{
    std::size_t kept = 0;
    for (const Run& run : runs) {
        if (kept > 0) {
            Run& last = runs[kept - 1];
            const std::size_t rowStart = static_cast<std::size_t>(run.row) * static_cast<std::size_t>(frame_.columns);
            bool close = last.row == run.row && last.look == run.look && run.start - last.end <= longestGapRewritten;
            for (int column = last.end; close && column < run.start; ++column)
                close = lookOf(frame_.cells[rowStart + column]) == run.look;
            if (close) {
                last.end = run.end;
                continue;
            }
        }
        runs[kept++] = run;
    }
    runs.resize(kept);
}

void FramePainter::drawCell(ScreenCell cell)
{
    if (unicode_ && cell.symbol != 0) {
        writer_.text(utf8(cell.symbol).view(), 1);
        return;
    }
    if (unicode_) {
        writer_.text(utf8(cp437ToUnicode(cell.character)).view(), 1);
        return;
    }
    const NarrowGlyph glyph = narrowGlyph(cell.character);
    if (glyph.lineDrawing)
        writer_.lineDrawing(glyph.character);
    else
        writer_.text(std::string_view(&glyph.character, 1), 1);
}

void FramePainter::placeCursor()
{
    const CursorState& cursor = frame_.cursor;
    const bool visible = cursor.visible && cursor.row >= 0 && cursor.column >= 0 && cursor.row < shownRows() &&
                         cursor.column < shownColumns();
    // A hidden cursor may stay wherever the last character left it.
    if (visible)
        writer_.moveTo(top_ + cursor.row, left_ + cursor.column);
    writer_.showCursor(visible);
}

void FramePainter::send()
{
    if (!writer_.bytes().empty())
        output_.send(writer_.bytes());
    writer_.clearBytes();
}

}  // namespace kestrova::platform::ncurses
