// What every element kind has in common, and the choice of its routines.
#include <algorithm>
#include <cstring>

#include "kit/element_kinds.h"
#include "kit/screen.h"

namespace kestrova::kit::detail {
namespace {

int textLength(const char* text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

bool hasData(const FormElement& element)
{
    switch (element.kind) {
    case ElementKind::textEntry:
        return textOf(element) != nullptr;
    case ElementKind::markList:
        return itemCount(element) > 0;
    case ElementKind::button:
        return buttonOf(element) != nullptr;
    case ElementKind::numberDisplay:
        return numberOf(element) != nullptr;
    case ElementKind::staticText:
        break;
    }
    return false;
}

}  // namespace

bool enabled(const FormElement& element) { return (element.flags & elementFlags::disabled) == 0; }

bool focusable(const FormElement& element)
{
    return enabled(element) && (element.flags & elementFlags::displayOnly) == 0 &&
           element.kind != ElementKind::staticText && hasData(element);
}

Extent extentOf(const FormElement& element)
{
    switch (element.kind) {
    case ElementKind::textEntry:
    case ElementKind::numberDisplay:
        return {element.row, element.column + element.width};
    case ElementKind::markList:
        return {element.row + std::max(itemCount(element), 1) - 1, element.column + markItemWidth};
    case ElementKind::button:
        // Face of the label plus two columns from the next column, shadow right and below.
        return {element.row + 1, element.column + labelLength(buttonOf(element)) + 3};
    case ElementKind::staticText:
        break;
    }
    return {element.row, element.column + std::max(textLength(element.label), 1) - 1};
}

bool clickArea(const FormElement& element, WindowPlace& area)
{
    if (!focusable(element))
        return false;
    switch (element.kind) {
    case ElementKind::textEntry:
    case ElementKind::numberDisplay:
        area = {element.row, element.column + 1, 1, element.width};
        return true;
    case ElementKind::markList:
        area = {element.row, element.column + 1, itemCount(element), markItemWidth};
        return true;
    case ElementKind::button:
        area = {element.row, element.column + 1, 1, labelLength(buttonOf(element)) + 2};
        return true;
    case ElementKind::staticText:
        break;
    }
    return false;
}

std::string hintFor(const FormElement& element)
{
    switch (element.kind) {
    case ElementKind::textEntry:
        return (element.flags & elementFlags::characterClassMask) == elementFlags::fileNameCharacters
                   ? "Enter file name"
                   : "Enter text";
    case ElementKind::markList:
        return "Mark List with Spacebar";
    case ElementKind::button:
    case ElementKind::numberDisplay:
    case ElementKind::staticText:
        break;
    }
    return {};
}

void drawElement(const DialogRun& run, int index)
{
    const FormElement& element = run.elements[index];
    if (!enabled(element))
        return;
    switch (element.kind) {
    case ElementKind::textEntry:
        drawTextEntry(run, index);
        break;
    case ElementKind::markList:
        drawMarkList(run, index);
        break;
    case ElementKind::button:
        drawButton(run, index);
        break;
    case ElementKind::numberDisplay:
        drawNumberDisplay(run, index);
        break;
    case ElementKind::staticText:
        if (element.label)
            drawText(run, element.row, element.column, element.label, run.colours[dialogEntry::text]);
        break;
    }
}

void placeFocusCursor(const DialogRun& run)
{
    if (run.focused < 0) {
        hideCursor();
        return;
    }
    const FormElement& element = run.elements[run.focused];
    int row = element.row;
    int column = element.column + 1;
    switch (element.kind) {
    case ElementKind::textEntry:
        textEntryCursor(run, row, column);
        break;
    case ElementKind::markList:
        markListCursor(run, row, column);
        break;
    case ElementKind::button:
        buttonCursor(run, row, column);
        break;
    case ElementKind::numberDisplay:
        column = element.column + element.width;
        break;
    case ElementKind::staticText:
        break;
    }
    moveCursor(run.place.top + row, run.place.left + column);
    showCursor();
    if (element.kind == ElementKind::textEntry && run.editing.inserting)
        setCursorShape(CursorShape::block);
}

void beginEditing(DialogRun& run)
{
    if (run.focused >= 0 && run.elements[run.focused].kind == ElementKind::textEntry)
        beginTextEntry(run);
}

KeyOutcome takeKey(DialogRun& run, int key)
{
    switch (run.elements[run.focused].kind) {
    case ElementKind::textEntry:
        return textEntryKey(run, key);
    case ElementKind::markList:
        return markListKey(run, key);
    case ElementKind::button:
        return buttonKey(run, key);
    case ElementKind::numberDisplay:
    case ElementKind::staticText:
        break;
    }
    return {KeyUse::passed, key};
}

KeyOutcome takeClick(DialogRun& run, ScreenPoint point)
{
    switch (run.elements[run.focused].kind) {
    case ElementKind::textEntry:
        return textEntryClick(run, point);
    case ElementKind::markList:
        return markListClick(run, point);
    case ElementKind::button:
        return {KeyUse::passed, buttonOf(run.elements[run.focused])->hotkey};
    case ElementKind::numberDisplay:
    case ElementKind::staticText:
        break;
    }
    return {KeyUse::taken, 0};
}

void endEditing(DialogRun& run)
{
    if (run.focused >= 0 && run.elements[run.focused].kind == ElementKind::textEntry)
        endTextEntry(run);
}

}  // namespace kestrova::kit::detail
