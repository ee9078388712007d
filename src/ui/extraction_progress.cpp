/*
 * Calls the extract callback for each name in order, with a progress window open around that one
 * call, and stops at the first failure.
 */
#include "ui/extraction_progress.h"

#include "kit/colours.h"
#include "kit/message_window.h"
#include "ui/message_boxes.h"

namespace kestrova::ui {

std::size_t extractShowingProgress(std::span<const std::string> names,
                                   const std::function<bool(std::size_t index)>& extract)
{
    for (std::size_t index = 0; index < names.size(); ++index) {
        const char* name = names[index].c_str();
        const kit::WindowHandle progress =
            kit::openMessageWindow(-1, -1, kit::messageWindowColours().text, "Extracting photo '%s'...", name);
        const bool extracted = extract(index);
        // Closed before the result is looked at, so the error box never opens while this window is
        // up.
        kit::closeMessageWindow(progress);
        if (!extracted) {
            showErrorBox("Unable to extract photo '%s'! Aborting.", name);
            // The failed index is also the number extracted before it: a failure at index 2
            // returns 2.
            return index;
        }
    }
    return names.size();
}

}  // namespace kestrova::ui
