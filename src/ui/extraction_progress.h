#pragma once
// Photos extracted as the screen shows it: each under the progress window
// "Extracting photo '%s'...", and the first that fails named in the error
// box, which stops the rest.
#include <cstddef>
#include <functional>
#include <span>
#include <string>

namespace kestrova::ui {

// extract(index) extracts the photo names[index] and says whether it was.
// How many were extracted before one failed, or all of them.
std::size_t extractShowingProgress(std::span<const std::string> names,
                                   const std::function<bool(std::size_t index)>& extract);

}  // namespace kestrova::ui
