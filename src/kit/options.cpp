/*
 * Reads and sets the shared option flags; setting replaces them all.
 */
#include "kit/options.h"

#include "kit/kit_state.h"

namespace kestrova::kit {

std::uint16_t options() { return detail::state().options; }

void setOptions(std::uint16_t flags) { detail::state().options = flags; }

}  // namespace kestrova::kit
