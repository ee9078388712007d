// The mark list: items "[X]  text" with a cursor that wraps, Space to toggle,
// a letter or digit to jump and X to mark.
#include <algorithm>
#include <string>

#include "kit/element_kinds.h"
#include "kit/keyboard.h"
#include "kit/mark_items.h"
#include "platform/ascii_text.h"

namespace kestrova::kit::detail {
namespace {

MarkItem* itemsOf(const FormElement& element) { return dataOf<MarkItem*>(element); }

int itemCount(const FormElement& element) { return markItemCount(itemsOf(element)); }

// The first item whose text starts with the key's letter or digit, or -1.
int itemStartingWith(const FormElement& element, int key)
{
    const MarkItem* items = itemsOf(element);
    // There is no null check, because keys reach only a focused element, and hasItems has then
    // vouched for the items.
    for (int index = 0; items[index].text; ++index) {
        if (beginsWithKey(items[index], key))
            return index;
    }
    return -1;
}

bool hasItems(const FormElement& element) { return itemCount(element) > 0; }

// An empty list still takes one row.
Extent markListExtent(const FormElement& element)
{
    // Four items from row 3 end on row 3 + 4 - 1 = 6; an empty list counts as one and ends on row
    // 3.
    return {element.row + std::max(itemCount(element), 1) - 1, element.column + markItemWidth};
}

void drawMarkList(const DialogRun& run, int index)
{
    const FormElement& element = run.elements[index];
    drawCaption(run, element);
    const MarkItem* items = itemsOf(element);
    // Drawing needs the null check, since an enabled element is drawn even when it has no data.
    for (int item = 0; items && items[item].text; ++item) {
        // The list's cursor is kept while the focus is elsewhere, but it is highlighted only while
        // the list has the focus.
        const bool underFocus = index == run.focused && item == run.listCursors[index];
        drawCells(run, element.row + item, element.column + 1, markItemLine(items[item]),
                 run.colours[underFocus ? dialogEntry::focus : dialogEntry::text]);
    }
}

bool markListClickArea(const FormElement& element, WindowPlace& area)
{
    area = {element.row, element.column + 1, itemCount(element), markItemWidth};
    return true;
}

KeyOutcome markListKey(DialogRun& run, int key)
{
    const FormElement& element = run.elements[run.focused];
    MarkItem* items = itemsOf(element);
    // At least one item exists while the list has the focus, so the wrapping below always lands on
    // a real index: of five items, Up from 0 gives 4 and Down from 4 gives 0.
    const int count = itemCount(element);
    int& cursor = run.listCursors[run.focused];
    if (key == keys::up) {
        cursor = cursor == 0 ? count - 1 : cursor - 1;
    } else if (key == keys::down) {
        cursor = cursor == count - 1 ? 0 : cursor + 1;
    } else if (key == keys::space) {
        toggleMark(items[cursor]);
    } else if (key == 'X' || key == 'x') {
        // The cursor goes to the first item beginning with X, if there is one; otherwise it stays.
        // The item then under it is marked, and a second X does not unmark it.
        if (const int found = itemStartingWith(element, key); found >= 0)
            cursor = found;
        items[cursor].mark = marked;
    } else if (platform::isAsciiLetter(key) || platform::isAsciiDigit(key)) {
        // The search starts at the top each time, so repeating a letter returns to the same item,
        // where the mark grid would go on to the next.
        const int found = itemStartingWith(element, key);
        if (found < 0)
            return {KeyUse::refused, key};
        cursor = found;
    } else {
        return {KeyUse::passed, key};
    }
    return {KeyUse::taken, key};
}

KeyOutcome markListClick(DialogRun& run, ScreenPoint point)
{
    const FormElement& element = run.elements[run.focused];
    // Taking off the window's top and the element's row turns the screen row into an item index:
    // 12 - 5 - 4 gives item 3. Only the cursor moves; the mark stays.
    const int item = point.row - run.place.top - element.row;
    if (item >= 0 && item < itemCount(element))
        run.listCursors[run.focused] = item;
    return {KeyUse::taken, 0};
}

FocusCursor markListCursor(const DialogRun& run)
{
    const FormElement& element = run.elements[run.focused];
    return {element.row + run.listCursors[run.focused], element.column + 2};  // on the mark
}

}  // namespace

// Marks are written straight into the caller's items as keys arrive, so there is nothing to set up
// or store around editing.
const ElementMethods markListMethods{
    .hasData = hasItems,
    .extent = markListExtent,
    .draw = drawMarkList,
    .clickArea = markListClickArea,
    .hint = markItemsHint,
    .cursor = markListCursor,
    .beginEditing = noEditing,
    .key = markListKey,
    .click = markListClick,
    .endEditing = noEditing,
};

int startingItem(const FormElement& element)
{
    const MarkItem* items = itemsOf(element);
    for (int index = 0; items && items[index].text; ++index) {
        if (items[index].mark == marked)
            return index;
    }
    return 0;
}

}  // namespace kestrova::kit::detail
