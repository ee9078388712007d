// Static text: a label drawn as it is; it holds no data, so it never takes
// the focus and no click lands on it.
#include <algorithm>
#include "kit/element_kinds.h"
#include "platform/cp437.h"

namespace kestrova::kit::detail {
namespace {

bool noData(const FormElement&) { return false; }

Extent labelExtent(const FormElement& element)
{
    const int length = element.label ? platform::screenWidth(element.label) : 0;
    return {element.row, element.column + std::max(length, 1) - 1};
}

void drawLabel(const DialogRun& run, int index)
{
    const FormElement& element = run.elements[index];
    if (element.label)
        drawText(run, element.row, element.column, element.label, run.colours[dialogEntry::text]);
}

bool noClickArea(const FormElement&, WindowPlace&) { return false; }

FocusCursor onFirstColumn(const DialogRun& run)
{
    const FormElement& element = run.elements[run.focused];
    return {element.row, element.column + 1};
}

}  // namespace

const ElementMethods staticTextMethods{
    .hasData = noData,
    .extent = labelExtent,
    .draw = drawLabel,
    .clickArea = noClickArea,
    .hint = noHint,
    .cursor = onFirstColumn,
    .beginEditing = noEditing,
    .key = passKey,
    .click = absorbClick,
    .endEditing = noEditing,
};

}  // namespace kestrova::kit::detail
