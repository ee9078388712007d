// The mark grid: items "[X]  text" dealt across rows of a few columns, one
// page of rows shown at a time (the page that holds the cursor). The arrows
// move by item and by row, Page Up and Page Down by a page, Home and End to
// the ends; Space toggles a mark and a letter or digit jumps to the next
// item that begins with it.
#include <algorithm>

#include "kit/element_kinds.h"
#include "kit/keyboard.h"
#include "kit/mark_items.h"
#include "platform/ascii_text.h"

namespace kestrova::kit::detail {
namespace {

MarkGrid* gridOf(const FormElement& element) { return dataOf<MarkGrid*>(element); }

// How the grid's items stand, from its record.
struct GridShape {
    int count = 0;
    int columns = 1;
    int pageRows = 1;

    int pageItems() const { return columns * pageRows; }
    int rowsNeeded() const { return std::max((count + columns - 1) / columns, 1); }
    int rowsShown() const { return std::min(rowsNeeded(), pageRows); }
    int firstOnPageOf(int item) const { return item / pageItems() * pageItems(); }
};

GridShape shapeOf(const MarkGrid& grid)
{
    return {markItemCount(grid.items), std::max(static_cast<int>(grid.columnStarts.size()), 1),
            std::max<int>(grid.pageRows, 1)};
}

int columnStart(const MarkGrid& grid, int column)
{
    return grid.columnStarts.empty() ? 0 : grid.columnStarts[static_cast<std::size_t>(column)];
}

int gridWidth(const MarkGrid& grid) { return columnStart(grid, shapeOf(grid).columns - 1) + markItemWidth; }

bool hasItems(const FormElement& element)
{
    const MarkGrid* grid = gridOf(element);
    return grid && markItemCount(grid->items) > 0;
}

// A page's rows, or fewer when all items fit on fewer; one row at least.
Extent markGridExtent(const FormElement& element)
{
    const MarkGrid* grid = gridOf(element);
    if (!grid)
        return {element.row, element.column};
    return {element.row + shapeOf(*grid).rowsShown() - 1, element.column + gridWidth(*grid)};
}

// The whole page's area first: the last page may leave rows and columns of
// the one before it.
void drawMarkGrid(const DialogRun& run, int index)
{
    const FormElement& element = run.elements[index];
    drawCaption(run, element);
    const MarkGrid* grid = gridOf(element);
    if (!grid)
        return;
    const GridShape shape = shapeOf(*grid);
    const std::uint8_t text = run.colours[dialogEntry::text];
    const int cursor = run.listCursors[index];
    for (int row = 0; row < shape.rowsShown(); ++row) {
        for (int column = 1; column <= gridWidth(*grid); ++column)
            drawCell(run, element.row + row, element.column + column, ' ', text);
    }
    const int first = shape.firstOnPageOf(cursor);
    for (int item = first; item < std::min(first + shape.pageItems(), shape.count); ++item) {
        const int onPage = item - first;
        const bool underFocus = index == run.focused && item == cursor;
        drawCells(run, element.row + onPage / shape.columns,
                  element.column + 1 + columnStart(*grid, onPage % shape.columns), markItemLine(grid->items[item]),
                  run.colours[underFocus ? dialogEntry::focus : dialogEntry::text]);
    }
}

bool markGridClickArea(const FormElement& element, WindowPlace& area)
{
    const MarkGrid* grid = gridOf(element);
    area = {element.row, element.column + 1, shapeOf(*grid).rowsShown(), gridWidth(*grid)};
    return true;
}

// Where a key takes the cursor: -1 when the key is not the grid's, -2
// when it is but there is nowhere to go (a letter no item begins with).
constexpr int notGridKey = -1;
constexpr int nowhere = -2;

int nextBeginningWith(const MarkGrid& grid, const GridShape& shape, int cursor, int key)
{
    for (int step = 1; step <= shape.count; ++step) {
        const int item = (cursor + step) % shape.count;
        if (beginsWithKey(grid.items[item], key))
            return item;
    }
    return nowhere;
}

// Up and Down wrap within the column, as a mark list's cursor wraps.
int lastInColumn(const GridShape& shape, int item)
{
    const int column = item % shape.columns;
    return (shape.count - 1 - column) / shape.columns * shape.columns + column;
}

int movedCursor(const MarkGrid& grid, const GridShape& shape, int cursor, int key)
{
    switch (key) {
    case keys::left:
        return cursor == 0 ? shape.count - 1 : cursor - 1;
    case keys::right:
        return cursor == shape.count - 1 ? 0 : cursor + 1;
    case keys::up:
        return cursor >= shape.columns ? cursor - shape.columns : lastInColumn(shape, cursor);
    case keys::down:
        return cursor + shape.columns < shape.count ? cursor + shape.columns : cursor % shape.columns;
    case keys::pageUp:
        return std::max(cursor - shape.pageItems(), 0);
    case keys::pageDown:
        return std::min(cursor + shape.pageItems(), shape.count - 1);
    case keys::home:
        return 0;
    case keys::end:
        return shape.count - 1;
    default:
        break;
    }
    if (platform::isAsciiLetter(key) || platform::isAsciiDigit(key))
        return nextBeginningWith(grid, shape, cursor, key);
    return notGridKey;
}

void tellChange(const MarkGrid& grid, int cursor)
{
    if (grid.changed)
        grid.changed(cursor);
}

KeyOutcome markGridKey(DialogRun& run, int key)
{
    MarkGrid& grid = *gridOf(run.elements[run.focused]);
    const GridShape shape = shapeOf(grid);
    int& cursor = run.listCursors[run.focused];
    if (key == keys::space) {
        toggleMark(grid.items[cursor]);
    } else {
        const int moved = movedCursor(grid, shape, cursor, key);
        if (moved == notGridKey)
            return {KeyUse::passed, key};
        if (moved == nowhere)
            return {KeyUse::refused, key};
        cursor = moved;
    }
    tellChange(grid, cursor);
    return {KeyUse::taken, key};
}

// A click on an item of the page shown moves the cursor there; its mark stays.
KeyOutcome markGridClick(DialogRun& run, ScreenPoint point)
{
    const FormElement& element = run.elements[run.focused];
    const MarkGrid& grid = *gridOf(element);
    const GridShape shape = shapeOf(grid);
    int& cursor = run.listCursors[run.focused];
    const int row = point.row - run.place.top - element.row;
    const int offset = point.column - run.place.left - element.column - 1;
    for (int column = 0; column < shape.columns; ++column) {
        const int start = columnStart(grid, column);
        if (row < 0 || row >= shape.rowsShown() || offset < start || offset >= start + markItemWidth)
            continue;
        const int item = shape.firstOnPageOf(cursor) + row * shape.columns + column;
        if (item < shape.count) {
            cursor = item;
            tellChange(grid, cursor);
        }
    }
    return {KeyUse::taken, 0};
}

FocusCursor markGridCursor(const DialogRun& run)
{
    const FormElement& element = run.elements[run.focused];
    const MarkGrid& grid = *gridOf(element);
    const GridShape shape = shapeOf(grid);
    const int cursor = run.listCursors[run.focused];
    const int onPage = cursor - shape.firstOnPageOf(cursor);
    return {element.row + onPage / shape.columns, element.column + 2 + columnStart(grid, onPage % shape.columns)};
}

}  // namespace

const ElementMethods markGridMethods{
    .hasData = hasItems,
    .extent = markGridExtent,
    .draw = drawMarkGrid,
    .clickArea = markGridClickArea,
    .hint = markItemsHint,
    .cursor = markGridCursor,
    .beginEditing = noEditing,
    .key = markGridKey,
    .click = markGridClick,
    .endEditing = noEditing,
};

}  // namespace kestrova::kit::detail
