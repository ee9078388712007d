#pragma once
// What the mark list and the mark grid draw and match alike: an item is
// "[X]  " and twelve characters of text; kit code only.
#include <cstdint>
#include <string>
#include <vector>

#include "kit/form_records.h"

namespace kestrova::kit::detail {

inline constexpr int markItemWidth = 17;
inline constexpr std::int16_t marked = 1;

// The items before the one whose text is null; 0 for none.
int markItemCount(const MarkItem* items);

// The mark box, then the text cut or padded to its width in characters.
std::vector<std::uint8_t> markItemLine(const MarkItem& item);

// Whether the item's text begins with the key's letter or digit, ASCII
// letter case ignored.
bool beginsWithKey(const MarkItem& item, int key);

void toggleMark(MarkItem& item);

// The hint line under a focused list of marks.
std::string markItemsHint(const FormElement& element);

}  // namespace kestrova::kit::detail
