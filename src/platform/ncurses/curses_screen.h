#pragma once
// One ncurses screen on a terminal's descriptors, set up for the kit: keys
// unbuffered, unechoed and decoded, a short Esc delay, colours on, the cursor
// hidden. It is the current screen while it lives; destroying it gives the
// terminal back (alternate screen left, the modes ncurses found, colours and
// cursor reset, mouse reporting off). Keys are read in the character set of
// the locale in force when it opens (character_locale.h).
#include <cstdio>
#include <memory>
#include <string>
#include <termios.h>

struct screen;  // ncurses' SCREEN

namespace kestrova::platform::ncurses {

class CursesScreen {
public:
    // nullptr when ncurses cannot drive the type (unknown, no cursor addressing).
    static std::unique_ptr<CursesScreen> open(const char* type, int inputDescriptor, int outputDescriptor);
    ~CursesScreen();
    CursesScreen(const CursesScreen&) = delete;
    CursesScreen& operator=(const CursesScreen&) = delete;

    // Takes up a size that ncurses has not seen yet.
    void followSize(int rows, int columns);
    // The modes the terminal is to be given back in are these, not the ones
    // it had when the screen opened (the kit's own, set before).
    void takeShellModes(int descriptor, const termios& shellModes);

private:
    CursesScreen() = default;

    std::FILE* input_ = nullptr;
    std::FILE* output_ = nullptr;
    ::screen* screen_ = nullptr;
};

// A string capability of the current terminfo entry; nullptr when it has none.
const char* terminfoString(const char* name);

// The sequences that leave the modes the kit's screens set (attributes,
// colours, keypad, cursor, alternate screen, and mouse reports if asked
// for), from the current terminfo entry: for whoever gives the terminal back
// without ncurses, a signal handler among them.
std::string leavingSequences(bool mouse);
// The sequences that take the terminal up as the kit's screens set it: the
// alternate screen, no insert mode, no cursor and, for reading keys, the
// keypad's application mode and mouse reports if asked for.
std::string enteringSequences(bool keys, bool mouse);

// On a terminal with no alternate screen the program's last screen would
// stay up under the closing message: the screen is cleared instead, as the
// classic exit path did, in the terminal's normal colours. Empty elsewhere.
std::string clearingWithoutAlternateScreen();

// What rings the terminal's bell (or flashes it, if it has no bell).
std::string bellSequence();

}  // namespace kestrova::platform::ncurses
