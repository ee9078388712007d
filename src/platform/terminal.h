#pragma once
// The text display and the keyboard and mouse, as the text-window kit sees
// them: a screen of PC text cells to show, and input events to read. The
// ncurses backend drives a real terminal; the headless one serves tests.
#include <cstdint>
#include <memory>
#include <vector>

namespace kestrova::platform {

// One character of the PC character set (code page 437) and its text
// attribute: bits 0-3 foreground, 4-6 background, 7 blink. A picture cell (a
// photo's preview) is drawn in two of the terminal's own colour numbers
// instead of the attribute's, and with its Unicode symbol where the terminal
// shows Unicode; its character is the PC glyph nearest that symbol. Eight
// bytes with no padding, so rows of cells compare as bytes.
struct ScreenCell {
    std::uint8_t character = ' ';
    std::uint8_t attribute = 0x07;
    bool picture = false;
    std::uint8_t foreground = 0;  // a picture cell's colour numbers, as CellCapabilities allows
    std::uint8_t background = 0;
    std::uint8_t reserved = 0;  // always 0
    char16_t symbol = 0;        // a picture cell's symbol; 0: the character's glyph
    bool operator==(const ScreenCell&) const = default;
};

// What picture cells may use on a terminal: how many of its colour numbers
// (8, 16 or 256) and whether Unicode symbols show.
struct CellCapabilities {
    int colours = 256;
    bool unicode = true;
    bool operator==(const CellCapabilities&) const = default;
};

// A terminal's size in cells.
struct TerminalSize {
    int rows = 25;
    int columns = 80;
    bool operator==(const TerminalSize&) const = default;
};

struct CursorState {
    int row = 0;
    int column = 0;
    bool visible = false;
    bool block = false;  // a block rather than the normal underline (insert mode)
};

// A whole frame: rows x columns cells, row by row.
struct ScreenFrame {
    int rows = 25;
    int columns = 80;
    std::vector<ScreenCell> cells;
    CursorState cursor;
};

enum class InputKind {
    key,    // key holds a PC key code (pc_keys.h)
    click,  // a mouse button was released at row, column (screen cells from 0)
};

struct InputEvent {
    InputKind kind = InputKind::key;
    int key = 0;
    int row = 0;
    int column = 0;
};

enum class TerminalStart {
    ready,       // in colour, taken over until stop()
    noTerminal,  // no controlling terminal, or its type is unknown
    noColour,    // the terminal cannot show colours
};

class Terminal {
public:
    virtual ~Terminal() = default;

    // Takes the terminal over (alternate screen, raw keys). On anything but
    // ready the terminal is left exactly as it was.
    virtual TerminalStart start() = 0;
    // Gives the terminal back as it was before start(); safe to call twice.
    virtual void stop() = 0;

    // Whether clicks can arrive (a mouse is reported, VMOUSE is not "NO").
    virtual bool hasMouse() const = 0;
    // Known once started.
    virtual CellCapabilities cellCapabilities() const = 0;
    // Known once started (80x25 before); a frame of another size is centred
    // on it, or shown from its top-left corner.
    virtual TerminalSize size() const = 0;

    // Shows the frame; only cells that changed since the last one are sent.
    virtual void present(const ScreenFrame& frame) = 0;
    // Waits for the next key or click.
    virtual InputEvent readInput() = 0;
    // The PC speaker's tone, as well as the terminal can give it.
    virtual void tone(int frequencyHz, int clockTicks) = 0;
};

}  // namespace kestrova::platform
