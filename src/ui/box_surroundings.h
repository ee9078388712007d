#pragma once
// Running a message box with the kit state of whatever opened it put aside
// and given back afterwards; ui code only.
#include <optional>

#include "kit/form_records.h"

namespace kestrova::ui {

// Centred, without a hint line, in colour scheme 1; afterwards scheme 0. A
// translation hook, when given, is installed for the box and then removed.
// The dialog runner's result: none when the box could not be shown.
std::optional<int> runMessageBox(kit::FormElement* elements, int firstFocus, const int* exitKeys, const char* title,
                                 kit::KeyTranslation translation);

}  // namespace kestrova::ui
