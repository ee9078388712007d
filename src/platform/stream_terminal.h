#pragma once
// What standard output and standard error lead to, for a command that draws
// there or keeps a progress line there.
#include <optional>

namespace kestrova::platform {

enum class StandardStream { output, error };

// The width of the terminal the stream is; nullopt when it is not a
// terminal (a pipe, a file) or the terminal does not tell. Asked again at
// each drawing, so a resized window is followed.
std::optional<int> terminalColumns(StandardStream stream);

// Whether standard error is a terminal: a pipe or a file gets no progress
// line unless one is asked for.
bool standardErrorIsTerminal();

// Whether a line written to standard error now lands where the user is
// looking: true for anything but a terminal, and for a terminal only while
// this program is in its foreground (a job sent to the background draws over
// nobody's work).
bool standardErrorInForeground();

}  // namespace kestrova::platform
