#pragma once
// The error box, the yes/no question box and the two small key routines
// built on them. Around each box the kit state that the code which opened it
// relies on is kept; only the colours come back as scheme 0.
#include "kit/form_records.h"

namespace kestrova::ui {

// printf-style message (cut at 81 characters), a tone, then the box under
// " Error! " with one " Ok " button until the user dismisses it.
void showErrorBox(const char* format, ...) __attribute__((format(printf, 1, 2)));

// defaultButton 0 focuses "Yes" first, 1 "No". Result 'Y' (89), 'N' (78) or
// 27 for Esc.
int askYesNo(int defaultButton, const char* question, const char* title);

// Exit-handler part: for Esc and Alt+C after edits, asks "Abandon changes
// made?". -1 lets the key act, -3 keeps the dialog open.
int abandonChangesGuard(kit::FormElement* elements, int focused, int key);

// Key translation for the question box: y and n act as Alt+Y and Alt+N, other
// small letters come back as capitals.
int yesNoKeyHook(int key);

}  // namespace kestrova::ui
