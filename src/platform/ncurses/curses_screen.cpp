/*
 * Runs a curses session on two descriptors and builds, as plain strings, the sequences that take
 * over the terminal and give it back. The strings come from terminfo with padding stripped, so
 * they can be written without going through curses. Both parts lean on curses' global state:
 * newterm sets stdscr and loads the terminal description, so a description must be loaded before
 * any capability is looked up.
 */
#include "platform/ncurses/curses_screen.h"

#include <cstring>
#include <initializer_list>
#include <unistd.h>

#include "platform/ncurses/key_reader.h"

#include <curses.h>

namespace kestrova::platform::ncurses {
namespace {

// The stream owns a duplicate, so closing it leaves the caller's descriptor open. If fdopen fails,
// nothing owns the duplicate and it is closed here.
std::FILE* openStream(int descriptor, const char* mode)
{
    const int copy = ::dup(descriptor);
    if (copy < 0)
        return nullptr;
    std::FILE* stream = ::fdopen(copy, mode);
    if (!stream)
        ::close(copy);
    return stream;
}

// Padding ("$<5>") matters only to slow serial lines, and a signal handler
// could not wait for it anyway.
std::string withoutPadding(const char* sequence)
{
    std::string text;
    for (const char* at = sequence; *at != '\0'; ++at) {
        // "ab$<5>c" becomes "abc": the loop's increment steps past the '>'. A "$<" that is never
        // closed is copied as it stands.
        if (at[0] == '$' && at[1] == '<') {
            if (const char* close = std::strchr(at, '>')) {
                at = close;
                continue;
            }
        }
        text += *at;
    }
    return text;
}

}  // namespace

std::unique_ptr<CursesScreen> CursesScreen::open(const char* type, int inputDescriptor, int outputDescriptor)
{
    std::unique_ptr<CursesScreen> opened(new CursesScreen);
    opened->input_ = openStream(inputDescriptor, "r");
    opened->output_ = openStream(outputDescriptor, "w");
    if (opened->input_ && opened->output_)
        opened->screen_ = newterm(type, opened->output_, opened->input_);
    // The destructor closes whichever streams did open.
    if (!opened->screen_)
        return nullptr;

    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    set_escdelay(escDelayMilliseconds);
    // ncurses would poll the input before every refresh to cut it short for
    // typed-ahead keys; the kit's frames are small, so that only costs.
    typeahead(-1);
    curs_set(0);
    start_color();
    // Pair 0 is the terminal's own colours, which the screen's blanks show.
    use_default_colors();
    return opened;
}

CursesScreen::~CursesScreen()
{
    // Curses goes first, because endwin still writes to the output stream.
    if (screen_) {
        endwin();
        delscreen(screen_);
    }
    if (input_)
        std::fclose(input_);
    if (output_)
        std::fclose(output_);
}

void CursesScreen::followSize(int rows, int columns)
{
    if (rows != getmaxy(stdscr) || columns != getmaxx(stdscr))
        resize_term(rows, columns);
}

void CursesScreen::takeShellModes(int descriptor, const termios& shellModes)
{
    ::tcsetattr(descriptor, TCSANOW, &shellModes);
    // This records the modes now in force as those endwin restores, so they must be set
    // beforehand; reset_prog_mode then returns to the curses modes.
    def_shell_mode();
    reset_prog_mode();
}

namespace {

// ncurses' own choice: the XM string where the entry has one, else X10 reports.
std::string mouseReports(bool on)
{
    const char* xm = terminfoString("XM");
    const char* sequence = xm ? tiparm(xm, on ? 1 : 0) : nullptr;
    return sequence ? withoutPadding(sequence) : std::string(on ? "\033[?1000h" : "\033[?1000l");
}

std::string capabilities(std::initializer_list<const char*> names)
{
    std::string sequences;
    for (const char* name : names) {
        if (const char* capability = terminfoString(name))
            sequences += withoutPadding(capability);
    }
    return sequences;
}

}  // namespace

std::string enteringSequences(bool keys, bool mouse)
{
    std::string sequences = capabilities({"smcup", "rmir", "civis"});
    if (keys)
        sequences += capabilities({"smkx"});
    // Mouse reports arrive as input, so without keys they stay off even when mouse is true.
    if (keys && mouse)
        sequences += mouseReports(true);
    return sequences;
}

std::string leavingSequences(bool mouse)
{
    std::string sequences = capabilities({"sgr0", "op"});
    if (mouse)
        sequences += mouseReports(false);
    return sequences + capabilities({"rmkx", "cnorm", "rmcup"}) + clearingWithoutAlternateScreen();
}

std::string clearingWithoutAlternateScreen()
{
    // Colours are reset before clearing, since some terminals clear to the current background.
    return terminfoString("rmcup") ? std::string() : capabilities({"sgr0", "op", "clear"});
}

std::string bellSequence()
{
    const char* bell = terminfoString("bel");
    if (!bell)
        bell = terminfoString("flash");
    return bell ? withoutPadding(bell) : std::string("\a");
}

const char* terminfoString(const char* name)
{
    const char* capability = tigetstr(name);
    // tigetstr gives -1 for a name that is no string capability and null for an absent one;
    // callers see null for both.
    return capability == reinterpret_cast<const char*>(-1) ? nullptr : capability;
}

}  // namespace kestrova::platform::ncurses
