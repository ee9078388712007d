/*
 * Formats in two passes: one measures the text, the other writes it.
 */
#include "kit/formatted_text.h"

#include <cstdio>

namespace kestrova::kit {

std::string formatText(const char* format, std::va_list arguments)
{
    std::va_list measuring;
    // Measuring uses up its argument list, so it gets a copy and the second pass still has the
    // original.
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    if (length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, arguments);
    text.pop_back();
    return text;
}

}  // namespace kestrova::kit
