// Drawing a running dialog: its frame texts, its elements and the hint line.
#include "kit/dialog_run.h"
#include "kit/kit_state.h"
#include "kit/window_frame.h"
#include "platform/cp437.h"

namespace kestrova::kit::detail {

void drawCell(const DialogRun& run, int row, int column, std::uint8_t character, std::uint8_t attribute)
{
    // Row 0, column 0 and the last row and column belong to the frame. In a window of 10 rows,
    // rows 1 to 8 can be drawn; anything else is dropped silently, so callers need not clip.
    if (row < 1 || row > run.place.rows - 2 || column < 1 || column > run.place.columns - 2)
        return;
    state().screen.put(run.place.top + row, run.place.left + column, {character, attribute});
}

void drawCells(const DialogRun& run, int row, int column, const std::vector<std::uint8_t>& cells,
               std::uint8_t attribute)
{
    // The column advances for cut cells too, so text that starts left of the window keeps its
    // remaining characters in place.
    for (const std::uint8_t character : cells)
        drawCell(run, row, column++, character, attribute);
}

void drawText(const DialogRun& run, int row, int column, const std::string& text, std::uint8_t attribute)
{
    drawCells(run, row, column, platform::screenCharacters(text), attribute);
}

void drawCaption(const DialogRun& run, const FormElement& element)
{
    if (!element.label)
        return;
    const std::string caption = std::string(element.label) + ":";
    // Ends just before the element: "Name:" for an element at column 10 takes columns 5 to 9.
    drawText(run, element.row, element.column - static_cast<int>(caption.size()), caption, run.colours[dialogEntry::text]);
}

void drawHintLine(const DialogRun& run)
{
    if (!run.hintLine)
        return;
    const int row = run.place.rows - 2;
    // The row is blanked first, or the end of a longer earlier hint would stay beside a shorter
    // one.
    for (int column = 1; column < run.place.columns - 1; ++column)
        drawCell(run, row, column, ' ', run.colours[dialogEntry::text]);
    if (run.focused < 0)
        return;
    const std::string hint = hintFor(run.elements[run.focused]);
    // Centred: a hint of 10 in a window of 40 columns starts at 15. One wider than the window gets
    // a negative start and is cut at both sides.
    drawText(run, row, (run.place.columns - static_cast<int>(hint.size())) / 2, hint, run.colours[dialogEntry::title]);
}

void drawDialog(const DialogRun& run)
{
    // The fill comes before everything else because it would wipe out elements and hint drawn
    // earlier.
    for (int row = 1; row < run.place.rows - 1; ++row) {
        for (int column = 1; column < run.place.columns - 1; ++column)
            drawCell(run, row, column, ' ', run.colours[dialogEntry::text]);
    }
    // The frame and its texts have their own routines, since drawCell refuses the frame lines.
    drawWindowFrame(run.place, FrameStyle::twin, run.colours[dialogEntry::frame]);
    if (run.title)
        drawOnFrameLine(run.place, 0, run.title, run.colours[dialogEntry::title]);
    if (run.bottomText)
        drawOnFrameLine(run.place, run.place.rows - 1, run.bottomText, run.colours[dialogEntry::title]);
    for (int index = 0; index < run.count; ++index)
        drawElement(run, index);
    drawHintLine(run);
}

}  // namespace kestrova::kit::detail
