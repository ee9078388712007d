// The mark list: items "[X]  text" with a cursor that wraps, Space to toggle,
// a letter or digit to jump and X to mark.
#include <string>

#include "kit/element_kinds.h"
#include "kit/keyboard.h"
#include "platform/ascii_text.h"

namespace kestrova::kit::detail {
namespace {

constexpr int itemTextWidth = markItemWidth - 5;
constexpr std::int16_t marked = 1;

// The first item whose text starts with the key's letter or digit, or -1.
int itemStartingWith(const FormElement& element, int key)
{
    const MarkItem* items = itemsOf(element);
    for (int index = 0; items[index].text; ++index) {
        if (platform::upperAscii(items[index].text[0]) == platform::upperAscii(static_cast<char>(key)))
            return index;
    }
    return -1;
}

std::string itemLine(const MarkItem& item)
{
    std::string line = "[ ]  ";
    if (item.mark == marked)
        line[1] = 'X';
    std::string text = item.text;
    text.resize(itemTextWidth, ' ');
    return line + text;
}

}  // namespace

MarkItem* itemsOf(const FormElement& element)
{
    MarkItem* const* items = std::get_if<MarkItem*>(&element.data);
    return items ? *items : nullptr;
}

int itemCount(const FormElement& element)
{
    const MarkItem* items = itemsOf(element);
    int count = 0;
    while (items && items[count].text)
        ++count;
    return count;
}

int startingItem(const FormElement& element)
{
    const MarkItem* items = itemsOf(element);
    for (int index = 0; items && items[index].text; ++index) {
        if (items[index].mark == marked)
            return index;
    }
    return 0;
}

void drawMarkList(const DialogRun& run, int index)
{
    const FormElement& element = run.elements[index];
    drawCaption(run, element);
    const MarkItem* items = itemsOf(element);
    for (int item = 0; items && items[item].text; ++item) {
        const bool underFocus = index == run.focused && item == run.listCursors[index];
        drawText(run, element.row + item, element.column + 1, itemLine(items[item]),
                 run.colours[underFocus ? dialogEntry::focus : dialogEntry::text]);
    }
}

KeyOutcome markListKey(DialogRun& run, int key)
{
    const FormElement& element = run.elements[run.focused];
    MarkItem* items = itemsOf(element);
    const int count = itemCount(element);
    int& cursor = run.listCursors[run.focused];
    if (key == keys::up) {
        cursor = cursor == 0 ? count - 1 : cursor - 1;
    } else if (key == keys::down) {
        cursor = cursor == count - 1 ? 0 : cursor + 1;
    } else if (key == keys::space) {
        items[cursor].mark = items[cursor].mark == marked ? 0 : marked;
    } else if (key == 'X' || key == 'x') {
        if (const int found = itemStartingWith(element, key); found >= 0)
            cursor = found;
        items[cursor].mark = marked;
    } else if (platform::isAsciiLetter(key) || platform::isAsciiDigit(key)) {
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
    const int item = point.row - run.place.top - element.row;
    if (item >= 0 && item < itemCount(element))
        run.listCursors[run.focused] = item;
    return {KeyUse::taken, 0};
}

void markListCursor(const DialogRun& run, int& row, int& column)
{
    const FormElement& element = run.elements[run.focused];
    row = element.row + run.listCursors[run.focused];
    column = element.column + 2;  // on the mark
}

}  // namespace kestrova::kit::detail
