#pragma once
// A terminal type's terminfo entry, loaded as the current one: enough to
// draw (every string the painter needs) without an ncurses screen, and read
// before anything is sent to the terminal.
#include <memory>

struct term;  // ncurses' TERMINAL

namespace kestrova::platform::ncurses {

class TerminfoEntry {
public:
    // nullptr when the type is unknown or the entry cannot be loaded.
    static std::unique_ptr<TerminfoEntry> load(const char* type, int descriptor);
    ~TerminfoEntry();
    TerminfoEntry(const TerminfoEntry&) = delete;
    TerminfoEntry& operator=(const TerminfoEntry&) = delete;

    // How many colours the type has (0 for none).
    int colours() const { return colours_; }
    // Whether ncurses will read mouse reports on this type without asking a
    // mouse server: the entry names a mouse key, or the type is an xterm.
    bool reportsMouse() const { return reportsMouse_; }
    // The text cells the entry gives when the terminal does not tell: 24x80 if none.
    int rows() const { return rows_; }
    int columns() const { return columns_; }

private:
    TerminfoEntry() = default;

    ::term* entry_ = nullptr;
    int colours_ = 0;
    bool reportsMouse_ = false;
    int rows_ = 24;
    int columns_ = 80;
};

}  // namespace kestrova::platform::ncurses
