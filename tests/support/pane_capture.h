#pragma once
// The cells of a tmux pane as `capture-pane -p -e` prints them: each
// character with the colours and attributes that tmux holds for it. tmux
// leaves out the blanks at the end of a line.
#include <cstdint>
#include <string>
#include <vector>

namespace kestrova::testing {

struct PaneCell {
    char32_t character = U' ';
    bool lineDrawing = false;  // drawn from the VT100 line-drawing set
    int foreground = -1;       // colour number; -1 the terminal's default
    int background = -1;
    bool bold = false;
    bool blink = false;
    bool inverse = false;
    bool operator==(const PaneCell&) const = default;
};

using PaneRow = std::vector<PaneCell>;

std::vector<PaneRow> parsePaneCapture(const std::string& capture);

// A cell of a capture; a blank one where tmux left the line's end out.
PaneCell cellAt(const std::vector<PaneRow>& rows, int row, int column);

enum class Colours { cube, eight };

struct ShownColour {
    int foreground, background;
    bool bold;
};

// The colour numbers tmux holds for a VGA attribute drawn by the backend: the
// 256-colour cube entries nearest the VGA palette, or the 8 ANSI colours with
// bold for the bright foregrounds.
ShownColour shownColour(std::uint8_t attribute, Colours colours);

}  // namespace kestrova::testing
