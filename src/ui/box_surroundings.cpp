/*
 * Puts the kit's global state aside, runs one dialog and puts the state back. The active window,
 * click regions, key hooks and changed flag return as they were; the no-hint option, the
 * translation and the colours go to fixed values instead.
 */
#include "ui/box_surroundings.h"

#include <utility>

#include "kit/dialog_runner.h"
#include "kit/keyboard.h"
#include "kit/mouse.h"
#include "kit/options.h"
#include "kit/windows.h"
#include "ui/screen_setup.h"

namespace kestrova::ui {

std::optional<int> runMessageBox(kit::FormElement* elements, int firstFocus, const int* exitKeys, const char* title,
                                 kit::KeyTranslation translation)
{
    const kit::WindowHandle remembered = kit::activeWindow();
    kit::ClickRegionList clickRegions = kit::saveAndClearClickRegions();
    kit::KeyHookList keyHooks = kit::saveAndClearKeyHooks();
    if (translation)
        kit::setKeyTranslation(translation);
    kit::setOptions(kit::options() | kit::option::noHintLine);
    setColourScheme(1);
    // Kept so that nothing done in the box counts as an edit in the dialog beneath, whose
    // abandonChangesGuard reads this flag.
    const std::uint16_t changed = kit::changedFlag();

    const std::optional<int> result = kit::runDialog(-1, -1, elements, firstFocus, exitKeys, nullptr, title, nullptr);

    kit::setChangedFlag(changed);
    kit::setOptions(kit::options() & ~kit::option::noHintLine);
    kit::restoreKeyHooks(std::move(keyHooks));
    kit::activateWindow(remembered);
    kit::restoreClickRegions(std::move(clickRegions));
    if (translation)
        kit::setKeyTranslation(nullptr);
    // Comes after the remembered window is active again, because the scheme also sets the colours
    // of the current window.
    setColourScheme(0);
    return result;
}

}  // namespace kestrova::ui
