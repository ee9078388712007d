#pragma once
// Builds the bytes that change what a terminal shows, from its terminfo
// strings, keeping track of the terminal's cursor and attributes so that
// nothing already in place is sent again.
#include <array>
#include <string>
#include <string_view>
#include <vector>
#include <utility>

namespace kestrova::platform::ncurses {

// How a VT100 line-drawing character is shown: from the terminal's
// alternate character set, or as an ASCII stand-in where it has none.
struct LineGlyph {
    char character = '+';
    bool alternate = false;
};

struct TerminalStrings {
    std::string cup, hpa, cr, cub1, civis, cnorm, sgr0, bold, rev, smacs, rmacs, setaf, setab, clear;
    bool backColourErase = false;             // bce: clearing fills with the current background
    std::array<LineGlyph, 128> lineGlyphs{};  // by VT100 character
};

// The strings of the current terminfo entry (setupterm's or an ncurses screen's).
TerminalStrings currentTerminalStrings();

// How a run of cells is drawn: colours as terminal colour numbers.
struct Look {
    int foreground = -1;
    int background = -1;
    bool bold = false;
    bool reverse = false;
    bool operator==(const Look&) const = default;
};

class TerminalWriter {
public:
    explicit TerminalWriter(TerminalStrings strings) : strings_(std::move(strings)) {}

    // Something else has drawn: the cursor and attributes are unknown.
    void forget();
    // The cursor was hidden by other hands (a new ncurses screen, the
    // terminal taken up again), whatever was sent before.
    void forgetCursor() { cursorVisible_ = 0; }
    // The terminal's width: writing its last column leaves the cursor where
    // terminals disagree.
    void setWidth(int columns) { width_ = columns; }
    void moveTo(int row, int column);
    void setLook(const Look& look);
    bool hasLook(const Look& look) const { return lookKnown_ && look_ == look; }
    // Text of printable characters, one cell each, in UTF-8 or ASCII.
    void text(std::string_view characters, int cells);
    // A VT100 line-drawing character.
    void lineDrawing(char character);
    void showCursor(bool visible);
    // Clears the whole screen and homes the cursor.
    void clearScreen();
    // Whether a clear leaves the cells in the current look's background.
    bool clearsInLookColours() const { return strings_.backColourErase && !strings_.clear.empty(); }
    // Attributes back to normal, if they might not be.
    void resetLook();

    // The bytes built since the last clearBytes().
    std::string_view bytes() const { return bytes_; }
    // Forgets them, keeping the room they took for the next ones.
    void clearBytes() { bytes_.clear(); }

private:
    void alternateCharset(bool on);

    // The terminal's strings with a number filled in, worked out once each:
    // a frame asks for the same few colours and columns again and again.
    const std::string& numbered(std::vector<std::string>& known, const std::string& parameterised, int number);
    std::string cursorTo(int row, int column) const;

    TerminalStrings strings_;
    bool ansiCursor_ = strings_.cup == "\033[%i%p1%d;%p2%dH";
    std::vector<std::string> knownForegrounds_, knownBackgrounds_, knownColumns_;
    std::string bytes_;
    int row_ = -1;  // -1: unknown
    int column_ = -1;
    int width_ = 0;
    bool lookKnown_ = false;
    Look look_;
    bool alternate_ = false;
    int cursorVisible_ = 0;  // hidden as the terminal is taken over
};

}  // namespace kestrova::platform::ncurses
