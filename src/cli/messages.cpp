/*
 * Holds the message and output checks that the commands share. A problem line is put together
 * first and written with a single call.
 */
#include "cli/messages.h"

#include <cstdio>

#include "platform/visible_text.h"

namespace kestrova::cli {

void reportProblem(std::string_view text)
{
    std::string line = "kestrova-album: ";
    line += text;
    line += '\n';
    std::fputs(line.c_str(), stderr);
}

// The flush brings out errors still waiting in the buffer; ferror adds those of earlier writes.
bool standardOutputReached() { return std::fflush(stdout) == 0 && !std::ferror(stdout); }

std::string quotedName(std::string_view name)
{
    std::string text(1, '\'');
    text += platform::visibleText(name);
    text += '\'';
    return text;
}

}  // namespace kestrova::cli
