#pragma once
// What standard error leads to, for a command that keeps a progress line there.
#include <optional>

namespace kestrova::platform {

// Whether standard error is a terminal: a pipe or a file gets no progress
// line unless one is asked for.
bool standardErrorIsTerminal();

// The width of the terminal standard error is; nullopt when it is not a
// terminal or the terminal does not tell. Asked again at each drawing, so
// a resized window is followed.
std::optional<int> standardErrorColumns();

// Whether a line written to standard error now lands where the user is
// looking: true for anything but a terminal, and for a terminal only while
// this program is in its foreground (a job sent to the background draws over
// nobody's work).
bool standardErrorInForeground();

}  // namespace kestrova::platform
