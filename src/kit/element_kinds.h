#pragma once
// The routines of each element kind; kit code only. Rows and columns are
// window coordinates; `index` is the element's place in the run.
#include "kit/dialog_run.h"

namespace kestrova::kit::detail {

// Mark-list items are drawn "[X]  " and twelve characters of text.
inline constexpr int markItemWidth = 17;

char* textOf(const FormElement& element);
void drawTextEntry(const DialogRun& run, int index);
void beginTextEntry(DialogRun& run);
KeyOutcome textEntryKey(DialogRun& run, int key);
KeyOutcome textEntryClick(DialogRun& run, ScreenPoint point);
void endTextEntry(DialogRun& run);
void textEntryCursor(const DialogRun& run, int& row, int& column);

MarkItem* itemsOf(const FormElement& element);
int itemCount(const FormElement& element);
// The cursor a list starts on: its first marked item, or its first.
int startingItem(const FormElement& element);
void drawMarkList(const DialogRun& run, int index);
KeyOutcome markListKey(DialogRun& run, int key);
KeyOutcome markListClick(DialogRun& run, ScreenPoint point);
void markListCursor(const DialogRun& run, int& row, int& column);

const ButtonDef* buttonOf(const FormElement& element);
int labelLength(const ButtonDef* button);
void drawButton(const DialogRun& run, int index);
KeyOutcome buttonKey(const DialogRun& run, int key);
void buttonCursor(const DialogRun& run, int& row, int& column);

std::int32_t* numberOf(const FormElement& element);
void drawNumberDisplay(const DialogRun& run, int index);

}  // namespace kestrova::kit::detail
