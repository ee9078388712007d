#pragma once
// printf-style formatting into a string, as message windows and closing
// messages need it.
#include <cstdarg>
#include <string>

namespace kestrova::kit {

std::string formatText(const char* format, std::va_list arguments);

}  // namespace kestrova::kit
