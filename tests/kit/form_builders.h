/*
 * Builds kit::FormElement records by position, so the argument order in each function body must
 * follow the record's field order. The records keep the pointers they are given, and the dialog
 * reads and writes through them, so buffers, items and values must outlive the dialog run. A list
 * is an array of these records closed by endOfElements.
 */
#pragma once
// Short ways to write the element lists of test dialogs.
#include <cstdint>

#include "kit/form_records.h"

namespace kestrova::testing {

using kit::ElementKind;
using kit::FormElement;
namespace elementFlags = kit::elementFlags;

// A number display as the dialogs use it: shown only, in decimal.
inline constexpr std::uint16_t shownDecimal = elementFlags::displayOnly | elementFlags::decimalNumber;

// The label is drawn to the left of the column with a colon added: at column 10, Name: fills
// columns 5 to 9.
inline FormElement textEntryAt(std::int16_t number, std::int16_t row, std::int16_t column, char* buffer,
                               std::int16_t width, std::uint16_t flags = 0, const char* label = nullptr)
{
    return {number, row, column, label, ElementKind::textEntry, flags, width, buffer};
}

inline FormElement markListAt(std::int16_t number, std::int16_t row, std::int16_t column, kit::MarkItem* items,
                              std::uint16_t flags = 0)
{
    return {number, row, column, nullptr, ElementKind::markList, flags, 0, items};
}

inline FormElement markGridAt(std::int16_t number, std::int16_t row, std::int16_t column, kit::MarkGrid* grid)
{
    return {number, row, column, nullptr, ElementKind::markGrid, 0, 0, grid};
}

inline FormElement buttonAt(std::int16_t number, std::int16_t row, std::int16_t column, const kit::ButtonDef* button,
                            std::uint16_t flags = 0)
{
    return {number, row, column, nullptr, ElementKind::button, flags, 0, button};
}

inline FormElement numberAt(std::int16_t number, std::int16_t row, std::int16_t column, std::int32_t* value,
                            std::int16_t width, std::uint16_t flags = shownDecimal, const char* label = nullptr)
{
    return {number, row, column, label, ElementKind::numberDisplay, flags, width, value};
}

// The text travels in the label field, and the data field stays empty.
inline FormElement staticTextAt(std::int16_t number, std::int16_t row, std::int16_t column, const char* text,
                                std::uint16_t flags = 0)
{
    return {number, row, column, text, ElementKind::staticText, flags, 0, {}};
}

// Only the number marks the end; the other fields are fillers.
inline FormElement endOfElements() { return {kit::endOfForm, 0, 0, nullptr, ElementKind::staticText, 0, 0, {}}; }

}  // namespace kestrova::testing
