#pragma once
// One ncurses screen on a terminal's descriptors, set up for the kit: keys
// unbuffered, unechoed and decoded, a short Esc delay, colours on, the cursor
// hidden. It is the current screen while it lives; destroying it gives the
// terminal back (alternate screen left, modes, colours and cursor reset,
// mouse reporting off) and the locale as it was.
#include <cstdio>
#include <memory>
#include <string>

struct screen;  // ncurses' SCREEN

namespace kestrova::platform::ncurses {

class CursesScreen {
public:
    // nullptr when ncurses cannot drive the type (unknown, no cursor addressing).
    static std::unique_ptr<CursesScreen> open(const char* type, int inputDescriptor, int outputDescriptor);
    ~CursesScreen();
    CursesScreen(const CursesScreen&) = delete;
    CursesScreen& operator=(const CursesScreen&) = delete;

    // Whether the locale's characters are UTF-8, so glyphs can go as Unicode.
    bool unicode() const { return unicode_; }
    // The sequences that leave the modes this screen set, for a signal
    // handler, which cannot call ncurses.
    std::string leavingSequences(bool mouse) const;
    // Takes up a size change that ncurses has not seen yet; true if the size changed.
    bool followTerminalSize();

private:
    CursesScreen() = default;

    std::string savedLocale_;
    bool unicode_ = false;
    int outputDescriptor_ = -1;
    std::FILE* input_ = nullptr;
    std::FILE* output_ = nullptr;
    ::screen* screen_ = nullptr;
};

// A string capability of the current screen's terminal; nullptr when its
// entry has none.
const char* terminfoString(const char* name);

}  // namespace kestrova::platform::ncurses
