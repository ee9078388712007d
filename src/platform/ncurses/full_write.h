#pragma once
// Writes all of the bytes to a descriptor, going on after an interruption,
// giving up when the descriptor refuses (the terminal has gone). Only write(2):
// safe in a signal handler.
#include <cerrno>
#include <cstddef>
#include <unistd.h>

namespace kestrova::platform::ncurses {

inline void writeFully(int descriptor, const char* bytes, std::size_t length)
{
    std::size_t written = 0;
    while (written < length) {
        const ssize_t count = ::write(descriptor, bytes + written, length - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return;
        written += static_cast<std::size_t>(count);
    }
}

}  // namespace kestrova::platform::ncurses
