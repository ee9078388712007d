/*
 * Asks the system about descriptor 2 afresh on each call and keeps no state.
 */
#include "platform/standard_error.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace kestrova::platform {

bool standardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

std::optional<int> standardErrorColumns()
{
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0)
        return std::nullopt;
    return size.ws_col;
}

bool standardErrorInForeground()
{
    // Fails on a pipe or file, and that negative answer counts as foreground.
    const pid_t foreground = ::tcgetpgrp(STDERR_FILENO);
    return foreground < 0 || foreground == ::getpgrp();
}

}  // namespace kestrova::platform
