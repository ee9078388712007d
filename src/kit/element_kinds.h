#pragma once
// The routines of each element kind, one table a kind; kit code only. A kind
// is its table and its file; the runner reaches it through methodsOf. Rows
// and columns are window coordinates; `index` is the element's place in the run.
#include <string>
#include <variant>

#include "kit/dialog_run.h"
#include "kit/text_screen.h"

namespace kestrova::kit::detail {

// Where the text cursor stands on the focused element, and its shape.
struct FocusCursor {
    int row = 0;
    int column = 0;
    CursorShape shape = CursorShape::normal;
};

struct ElementMethods {
    // Whether the element holds what its kind shows or edits; one that does
    // not never takes the focus.
    bool (*hasData)(const FormElement& element);
    Extent (*extent)(const FormElement& element);
    void (*draw)(const DialogRun& run, int index);
    // Where clicks land; false for none. Asked of focusable elements only.
    bool (*clickArea)(const FormElement& element, WindowPlace& area);
    // The rest act on the run's focused element.
    std::string (*hint)(const FormElement& element);
    FocusCursor (*cursor)(const DialogRun& run);
    void (*beginEditing)(DialogRun& run);
    KeyOutcome (*key)(DialogRun& run, int key);
    // A click inside the element.
    KeyOutcome (*click)(DialogRun& run, ScreenPoint point);
    void (*endEditing)(DialogRun& run);
};

extern const ElementMethods staticTextMethods;
extern const ElementMethods textEntryMethods;
extern const ElementMethods markListMethods;
extern const ElementMethods markGridMethods;
extern const ElementMethods buttonMethods;
extern const ElementMethods numberDisplayMethods;

const ElementMethods& methodsOf(ElementKind kind);

// The element's data if it is of this type (char*, MarkItem*, ...), else null.
template <class Data>
Data dataOf(const FormElement& element)
{
    const Data* held = std::get_if<Data>(&element.data);
    return held ? *held : nullptr;
}

// Shared by the kinds whose element is a one-row field of `width` characters.
Extent fieldExtent(const FormElement& element);
bool fieldClickArea(const FormElement& element, WindowPlace& area);

// For the kinds that do not do what a slot asks.
std::string noHint(const FormElement& element);
void noEditing(DialogRun& run);
KeyOutcome passKey(DialogRun& run, int key);  // every key is the runner's
KeyOutcome absorbClick(DialogRun& run, ScreenPoint point);

// The cursor a mark list starts on: its first marked item, or its first
// (0 for an element of any other kind).
int startingItem(const FormElement& element);

}  // namespace kestrova::kit::detail
