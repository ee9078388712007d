#pragma once
// The dialog runner: a framed window sized to the enabled elements, the
// focus loop over them, and the exit handler's say over every key that ends
// an element's editing.
#include <cstdint>
#include <optional>

#include "kit/form_records.h"

namespace kestrova::kit {

// Exit-key lists end with this code.
inline constexpr int endOfKeys = 0;

// Row and column -1 centre the window. exitKeys ends with endOfKeys.
// bottomText may be null. Result: the index in exitKeys of the key that ended
// the dialog, or none when the dialog cannot start (no memory, no terminal
// shown).
std::optional<int> runDialog(int row, int column, FormElement* elements, int firstFocus, const int* exitKeys,
                             const char* bottomText, const char* title, ExitHandler exitHandler);

// Draws one element of a running dialog again from its data; a disabled
// element is not drawn. Nothing happens when elements is not running.
void redrawElement(FormElement* elements, int number);

// The focused element of the running dialog over these elements, and for a
// mark list the item under its cursor; element -1 when that dialog is not
// running or nothing has the focus.
struct FocusedItem {
    int element = -1;
    int item = 0;
    bool operator==(const FocusedItem&) const = default;
};
FocusedItem focusedItem(const FormElement* elements);

// Count of the text-entry edits completed in the running dialog; set to 0
// whenever a dialog starts.
std::uint16_t changedFlag();
void setChangedFlag(std::uint16_t value);

}  // namespace kestrova::kit
