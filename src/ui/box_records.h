#pragma once
// The constant records of the error box and the question box, and their
// element lists, built afresh for every box.
#include <array>

#include "kit/dialog_runner.h"
#include "kit/form_records.h"
#include "platform/pc_keys.h"

namespace kestrova::ui {

inline constexpr int errorBoxExitKeys[] = {keys::esc, keys::altO, keys::enter, kit::endOfKeys};
inline constexpr int questionBoxExitKeys[] = {keys::esc, keys::altN, keys::altY, kit::endOfKeys};

inline constexpr kit::ButtonDef okButton{" Ok ", 2, 0x70, 0x74, keys::altO};
inline constexpr kit::ButtonDef yesButton{"Yes", 2, 0x70, 0x74, keys::altY};
inline constexpr kit::ButtonDef noButton{"No", 2, 0x70, 0x74, keys::altN};

// W: the length of the box's text, but at least 20.
int boxTextWidth(const char* text);

// The message, shown only, and " Ok ".
std::array<kit::FormElement, 3> errorBoxElements(char* message);
// The question, shown only, "Yes" and "No".
std::array<kit::FormElement, 4> questionBoxElements(char* question);

}  // namespace kestrova::ui
