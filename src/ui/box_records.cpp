/*
 * Builds the element lists that the error box and the question box run with: the text as a
 * display-only entry, the buttons, and a terminating element. Columns are worked out from the
 * width of the text.
 */
#include "ui/box_records.h"

#include "platform/cp437.h"

namespace kestrova::ui {
namespace {

constexpr int narrowestText = 20;

kit::FormElement shownText(char* text)
{
    const int width = boxTextWidth(text);
    return {0, 2, 2, nullptr, kit::ElementKind::textEntry, kit::elementFlags::displayOnly, static_cast<std::int16_t>(width + 4),
            text};
}

kit::FormElement buttonAt(std::int16_t number, int column, const kit::ButtonDef& button)
{
    // The element takes the address of the button record, so the caller passes one that outlives
    // the list, as the constants used here do.
    return {number, 4, static_cast<std::int16_t>(column), nullptr, kit::ElementKind::button, 0, 0, &button};
}

kit::FormElement endOfList() { return {kit::endOfForm, 0, 0, nullptr, kit::ElementKind::staticText, 0, 0, {}}; }

}  // namespace

int boxTextWidth(const char* text)
{
    const int length = platform::screenWidth(text);
    return length < narrowestText ? narrowestText : length;
}

std::array<kit::FormElement, 3> errorBoxElements(char* message)
{
    const int width = boxTextWidth(message);
    // A 30-column message puts the button at column 14; the narrowest width, 20, puts it at 9.
    return {shownText(message), buttonAt(1, (width - 2) / 2, okButton), endOfList()};
}

std::array<kit::FormElement, 4> questionBoxElements(char* question)
{
    // At the narrowest width, 20, a quarter is 24 / 4 = 6, so "Yes" stands at column 8 and "No" at
    // 17.
    const int quarter = (boxTextWidth(question) + 4) / 4;
    return {shownText(question), buttonAt(1, quarter + 2, yesButton), buttonAt(2, 2 * quarter + 5, noButton),
            endOfList()};
}

}  // namespace kestrova::ui
