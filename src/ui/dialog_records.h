#pragma once
// The records, flags and key codes every dialog of the system is described
// with. The kit owns the records it runs; these are the system's names for
// them. The key codes are the one set in platform/pc_keys.h.
#include "kit/form_records.h"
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

// Exit-key lists end with this code.
inline constexpr int endOfKeys = 0;

}  // namespace kestrova::ui
