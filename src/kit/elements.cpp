// What every element kind has in common, and the one choice of its table.
#include "kit/element_kinds.h"
#include "kit/screen.h"

namespace kestrova::kit::detail {

// A kind value with no case here gets the static text table, so a new kind needs its case as well
// as its table.
const ElementMethods& methodsOf(ElementKind kind)
{
    switch (kind) {
    case ElementKind::textEntry:
        return textEntryMethods;
    case ElementKind::markList:
        return markListMethods;
    case ElementKind::markGrid:
        return markGridMethods;
    case ElementKind::button:
        return buttonMethods;
    case ElementKind::numberDisplay:
        return numberDisplayMethods;
    case ElementKind::staticText:
        break;
    }
    return staticTextMethods;
}

// The field's first character stands one column right of the element's, so column + width is its
// last: column 10 with width 8 fills columns 11 to 18.
Extent fieldExtent(const FormElement& element) { return {element.row, element.column + element.width}; }

bool fieldClickArea(const FormElement& element, WindowPlace& area)
{
    area = {element.row, element.column + 1, 1, element.width};
    return true;
}

std::string noHint(const FormElement&) { return {}; }

void noEditing(DialogRun&) {}

KeyOutcome passKey(DialogRun&, int key) { return {KeyUse::passed, key}; }

KeyOutcome absorbClick(DialogRun&, ScreenPoint) { return {KeyUse::taken, 0}; }

bool enabled(const FormElement& element) { return (element.flags & elementFlags::disabled) == 0; }

bool focusable(const FormElement& element)
{
    // hasData comes last, so it decides only for elements whose flags already allow the focus.
    return enabled(element) && (element.flags & elementFlags::displayOnly) == 0 && methodsOf(element.kind).hasData(element);
}

Extent extentOf(const FormElement& element) { return methodsOf(element.kind).extent(element); }

bool clickArea(const FormElement& element, WindowPlace& area)
{
    // The focusable test must run first: a kind's clickArea may use its data unchecked, as the
    // mark grid's does. When that test fails, area is left as it was.
    return focusable(element) && methodsOf(element.kind).clickArea(element, area);
}

std::string hintFor(const FormElement& element) { return methodsOf(element.kind).hint(element); }

void drawElement(const DialogRun& run, int index)
{
    const FormElement& element = run.elements[index];
    if (enabled(element))
        methodsOf(element.kind).draw(run, index);
}

void placeFocusCursor(const DialogRun& run)
{
    // A negative index means that no element has the focus.
    if (run.focused < 0) {
        hideCursor();
        return;
    }
    const FocusCursor place = methodsOf(run.elements[run.focused].kind).cursor(run);
    // The kind answers in window coordinates; adding the window's top and left gives the screen
    // position.
    moveCursor(run.place.top + place.row, run.place.left + place.column);
    showCursor();
    setCursorShape(place.shape);
}

void beginEditing(DialogRun& run)
{
    if (run.focused >= 0)
        methodsOf(run.elements[run.focused].kind).beginEditing(run);
}

// Unlike beginEditing and endEditing, this and takeClick index with run.focused unchecked, so an
// element must have the focus.
KeyOutcome takeKey(DialogRun& run, int key) { return methodsOf(run.elements[run.focused].kind).key(run, key); }

KeyOutcome takeClick(DialogRun& run, ScreenPoint point)
{
    return methodsOf(run.elements[run.focused].kind).click(run, point);
}

void endEditing(DialogRun& run)
{
    if (run.focused >= 0)
        methodsOf(run.elements[run.focused].kind).endEditing(run);
}

}  // namespace kestrova::kit::detail
