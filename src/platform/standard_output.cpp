/*
 * Asks the terminal on standard output for its width each time, taking a reported zero as unknown.
 */
#include "platform/standard_output.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace kestrova::platform {

std::optional<int> standardOutputColumns()
{
    winsize size{};
    if (!::isatty(STDOUT_FILENO) || ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0)
        return std::nullopt;
    return size.ws_col;
}

}  // namespace kestrova::platform
