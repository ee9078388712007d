// The number display: a signed 32-bit number, right-aligned in its field.
#include <algorithm>
#include <string>

#include "kit/element_kinds.h"

namespace kestrova::kit::detail {
namespace {

std::int32_t* numberOf(const FormElement& element) { return dataOf<std::int32_t*>(element); }

bool hasNumber(const FormElement& element) { return numberOf(element) != nullptr; }

void drawNumberDisplay(const DialogRun& run, int index)
{
    const FormElement& element = run.elements[index];
    drawCaption(run, element);
    const std::int32_t* number = numberOf(element);
    const int width = std::max<int>(element.width, 0);
    std::string digits = number ? std::to_string(*number) : std::string();
    // A number wider than its field shows as stars rather than a wrong one.
    if (static_cast<int>(digits.size()) > width)
        digits.assign(static_cast<std::size_t>(width), '*');
    const std::string shown = std::string(static_cast<std::size_t>(width) - digits.size(), ' ') + digits;
    drawText(run, element.row, element.column + 1, shown,
             run.colours[index == run.focused ? dialogEntry::focus : dialogEntry::field]);
}

// On the number's last digit.
FocusCursor numberDisplayCursor(const DialogRun& run)
{
    const FormElement& element = run.elements[run.focused];
    return {element.row, element.column + element.width};
}

}  // namespace

const ElementMethods numberDisplayMethods{
    .hasData = hasNumber,
    .extent = fieldExtent,
    .draw = drawNumberDisplay,
    .clickArea = fieldClickArea,
    .hint = noHint,
    .cursor = numberDisplayCursor,
    .beginEditing = noEditing,
    .key = passKey,
    .click = absorbClick,
    .endEditing = noEditing,
};

}  // namespace kestrova::kit::detail
