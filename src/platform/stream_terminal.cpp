/*
 * Puts its questions straight to descriptors 1 and 2 and remembers no answers.
 */
#include "platform/stream_terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace kestrova::platform {

std::optional<int> terminalColumns(StandardStream stream)
{
    const int descriptor = stream == StandardStream::output ? STDOUT_FILENO : STDERR_FILENO;
    winsize size{};
    // Anything but a terminal refuses the question.
    if (::ioctl(descriptor, TIOCGWINSZ, &size) != 0 || size.ws_col == 0)
        return std::nullopt;
    return size.ws_col;
}

bool standardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

bool standardErrorInForeground()
{
    // Negative when standard error is not a terminal, which counts as foreground; otherwise the
    // two process groups must match.
    const pid_t foreground = ::tcgetpgrp(STDERR_FILENO);
    return foreground < 0 || foreground == ::getpgrp();
}

}  // namespace kestrova::platform
