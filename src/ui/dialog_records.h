#pragma once
// The records, flags and key codes every dialog of the system is described
// with. The kit owns the records it runs; these are the system's names for them.
#include "kit/form_records.h"
#include "kit/keyboard.h"
#include "platform/pc_keys.h"

namespace kestrova::ui {

using kit::ButtonDef;
using kit::ElementData;
using kit::ElementKind;
using kit::ExitHandler;
using kit::FormElement;
using kit::KeyHook;
using kit::KeyTranslation;
using kit::MarkItem;
using kit::endOfForm;
namespace elementFlags = kit::elementFlags;

// Key codes: an ordinary key its character code, an extended key its scan
// code negated.
namespace keys {
using namespace platform::keys;
inline constexpr int altY = altLetter('Y');  // -21
inline constexpr int altO = altLetter('O');  // -24
inline constexpr int altC = altLetter('C');  // -46
inline constexpr int altB = altLetter('B');  // -48
inline constexpr int altN = altLetter('N');  // -49
inline constexpr int mouseClick = kit::keys::mouseClick;
}  // namespace keys

// Exit-key lists end with this code.
inline constexpr int endOfKeys = 0;

}  // namespace kestrova::ui
