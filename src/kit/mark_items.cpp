/*
 * Counts, renders, matches and toggles mark items for the list and the grid alike. The count walks
 * to the null text, while the other item routines expect a real item, since they read its text or
 * mark directly.
 */
#include "kit/mark_items.h"

#include "platform/ascii_text.h"
#include "platform/cp437.h"

namespace kestrova::kit::detail {
namespace {

constexpr int itemTextWidth = markItemWidth - 5;

}  // namespace

int markItemCount(const MarkItem* items)
{
    int count = 0;
    while (items && items[count].text)
        ++count;
    return count;
}

std::vector<std::uint8_t> markItemLine(const MarkItem& item)
{
    std::vector<std::uint8_t> line{'[', static_cast<std::uint8_t>(item.mark == marked ? 'X' : ' '), ']', ' ', ' '};
    std::vector<std::uint8_t> text = platform::screenCharacters(item.text);
    // Sized after conversion, so the cut or padding counts screen characters.
    text.resize(itemTextWidth, ' ');
    line.insert(line.end(), text.begin(), text.end());
    return line;
}

bool beginsWithKey(const MarkItem& item, int key)
{
    // An empty text yields its terminating zero here, which matches no letter or digit.
    return platform::upperAscii(item.text[0]) == platform::upperAscii(static_cast<char>(key));
}

void toggleMark(MarkItem& item) { item.mark = item.mark == marked ? 0 : marked; }

std::string markItemsHint(const FormElement&) { return "Mark List with Spacebar"; }

}  // namespace kestrova::kit::detail
