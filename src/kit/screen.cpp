/*
 * Keeps the text mode, the cursor and a stack of saved cursors in the shared kit state. The cursor
 * calls change that state alone; the terminal sees the result when presentScreen hands over the
 * frame.
 */
#include "kit/screen.h"

#include <algorithm>

#include "kit/kit_state.h"
#include "kit/terminal_link.h"
#include "kit/video.h"

namespace kestrova::kit {
namespace {

// Line counts the PC text modes offer, from the 8x8 font's 50 down.
constexpr int fewestLines = 1;
constexpr int mostLines = 50;

}  // namespace

const TextScreen& screen() { return detail::state().screen; }

void setTextMode(int lines)
{
    detail::KitState& kit = detail::state();
    kit.mode = displayShowsColour() ? colourTextMode : monochromeTextMode;
    // The line count is clamped, so 0 gives 1 row and 60 gives 50. The cursor is set after the
    // reset, as TextScreen::reset leaves its visibility and shape alone.
    detail::resetWindows(std::clamp(lines, fewestLines, mostLines), screenColumns);
    // A mode set brings the cursor back, visible.
    kit.screen.cursor() = TextCursor{0, 0, true, CursorShape::normal};
}

int videoMode() { return detail::state().mode; }

void showCursor()
{
    TextCursor& cursor = detail::state().screen.cursor();
    cursor.shown = true;
    cursor.shape = CursorShape::normal;
}

void hideCursor() { detail::state().screen.cursor().shown = false; }

void moveCursor(int row, int column)
{
    TextCursor& cursor = detail::state().screen.cursor();
    cursor.row = row;
    cursor.column = column;
}

void setCursorShape(CursorShape shape) { detail::state().screen.cursor().shape = shape; }

TextCursor cursor() { return detail::state().screen.cursor(); }

void saveCursor() { detail::state().savedCursors.push_back(cursor()); }

void restoreCursor()
{
    detail::KitState& kit = detail::state();
    // A restore without a matching save leaves the cursor as it is.
    if (kit.savedCursors.empty())
        return;
    kit.screen.cursor() = kit.savedCursors.back();
    kit.savedCursors.pop_back();
}

void presentScreen()
{
    // Until the terminal is started, drawing stays in memory and this does nothing.
    if (terminalShown())
        detail::terminal().present(detail::state().screen.frame());
}

}  // namespace kestrova::kit
