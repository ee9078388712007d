// The style-2 push button: a face of the label plus a column each side, its
// first capital letter in the hot-letter colour, a half-block shadow.
#include <algorithm>
#include <cstring>

#include "kit/element_kinds.h"
#include "kit/keyboard.h"

namespace kestrova::kit::detail {
namespace {

constexpr std::uint8_t lowerHalfBlock = 0xDC;
constexpr std::uint8_t upperHalfBlock = 0xDF;

// Place of the label's first capital letter, or -1.
int hotLetterAt(const char* label)
{
    for (int at = 0; label && label[at]; ++at) {
        if (label[at] >= 'A' && label[at] <= 'Z')
            return at;
    }
    return -1;
}

const ButtonDef* buttonOf(const FormElement& element) { return dataOf<const ButtonDef*>(element); }

int labelLength(const ButtonDef* button)
{
    return button && button->label ? static_cast<int>(std::strlen(button->label)) : 0;
}

bool hasButton(const FormElement& element) { return buttonOf(element) != nullptr; }

// The face of the label plus two columns from the next column, the shadow right and below.
Extent buttonExtent(const FormElement& element)
{
    return {element.row + 1, element.column + labelLength(buttonOf(element)) + 3};
}

void drawButton(const DialogRun& run, int index)
{
    const FormElement& element = run.elements[index];
    const ButtonDef* button = buttonOf(element);
    drawCaption(run, element);
    if (!button)
        return;
    const int length = labelLength(button);
    const int face = element.column + 1;
    const int hot = hotLetterAt(button->label);
    drawCell(run, element.row, face, ' ', button->faceColour);
    for (int at = 0; at < length; ++at)
        drawCell(run, element.row, face + 1 + at, static_cast<std::uint8_t>(button->label[at]),
                 at == hot ? button->hotLetterColour : button->faceColour);
    drawCell(run, element.row, face + length + 1, ' ', button->faceColour);

    // Black on the dialog's background.
    const std::uint8_t shadow = run.colours[dialogEntry::text] & 0x70;
    drawCell(run, element.row, face + length + 2, lowerHalfBlock, shadow);
    for (int column = face + 1; column <= face + length + 2; ++column)
        drawCell(run, element.row + 1, column, upperHalfBlock, shadow);
}

bool buttonClickArea(const FormElement& element, WindowPlace& area)
{
    area = {element.row, element.column + 1, 1, labelLength(buttonOf(element)) + 2};
    return true;
}

KeyOutcome buttonKey(DialogRun& run, int key)
{
    switch (key) {
    case keys::enter:
        return {KeyUse::passed, buttonOf(run.elements[run.focused])->hotkey};
    case keys::right:
        return {KeyUse::passed, keys::tab};
    case keys::left:
        return {KeyUse::passed, keys::shiftTab};
    default:
        return {KeyUse::passed, key};
    }
}

// A click presses the button.
KeyOutcome buttonClick(DialogRun& run, ScreenPoint)
{
    return {KeyUse::passed, buttonOf(run.elements[run.focused])->hotkey};
}

FocusCursor buttonCursor(const DialogRun& run)
{
    const FormElement& element = run.elements[run.focused];
    return {element.row, element.column + 2 + std::max(hotLetterAt(buttonOf(element)->label), 0)};
}

}  // namespace

const ElementMethods buttonMethods{
    .hasData = hasButton,
    .extent = buttonExtent,
    .draw = drawButton,
    .clickArea = buttonClickArea,
    .hint = noHint,
    .cursor = buttonCursor,
    .beginEditing = noEditing,
    .key = buttonKey,
    .click = buttonClick,
    .endEditing = noEditing,
};

}  // namespace kestrova::kit::detail
