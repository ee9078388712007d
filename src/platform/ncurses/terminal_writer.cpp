/*
 * Builds the bytes that move the cursor, set colours and attributes and put characters on a
 * terminal, sending as few as it can. The capability strings and line glyphs are read once from
 * the current terminfo entry; the writer then appends to bytes_ and writes nothing to the terminal
 * itself. It remembers the position, look, character set and cursor visibility that its own output
 * leads to, and skips or shortens whatever would change nothing. That memory holds only while
 * nobody else writes to the terminal; after that, forget() makes position and look unknown.
 */
#include "platform/ncurses/terminal_writer.h"

#include <string_view>

#include "platform/ncurses/curses_screen.h"

#include <curses.h>

namespace kestrova::platform::ncurses {
namespace {

std::string capability(const char* name)
{
    const char* text = terminfoString(name);
    return text ? text : "";
}

// tiparm returns a buffer of its own that the next call overwrites, so the result is copied into a
// string at once.
std::string withNumber(const std::string& parameterised, int number)
{
    if (parameterised.empty())
        return "";
    const char* text = tiparm(parameterised.c_str(), number);
    return text ? text : "";
}

// The parameters of one CSI ... m sequence, or "" when it is not one.
std::string sgrParameters(const std::string& sequence)
{
    // The shortest match is four bytes, such as ESC [ 1 m, which gives "1"; ESC [ 31 m gives "31".
    if (sequence.size() < 4 || sequence.compare(0, 2, "\033[") != 0 || sequence.back() != 'm')
        return "";
    const std::string inner = sequence.substr(2, sequence.size() - 3);
    return inner.find_first_not_of("0123456789;") == std::string::npos ? inner : "";
}

}  // namespace

TerminalStrings currentTerminalStrings()
{
    // Filled by position, so the order must stay that of the struct's members. tigetflag gives 0
    // or a negative number for a flag that is absent or not boolean, hence the test for above
    // zero.
    TerminalStrings strings{capability("cup"),   capability("hpa"),   capability("cr"),   capability("cub1"),
                            capability("civis"), capability("cnorm"), capability("sgr0"), capability("bold"),
                            capability("rev"),   capability("smacs"), capability("rmacs"), capability("setaf"),
                            capability("setab"), capability("clear"), tigetflag("bce") > 0, {}};
    // The ASCII stand-ins that ncurses uses, then the terminal's own glyphs.
    const std::string_view standIns = "l+m+k+j+u+t+v+w+q-x|n+o~s_`+a:f'g#~o,<+>.v-^h#i#0#p-r-y<z>{*|!}f";
    for (std::size_t at = 0; at + 1 < standIns.size(); at += 2)
        strings.lineGlyphs[static_cast<unsigned char>(standIns[at])] = {standIns[at + 1], false};
    const std::string acsc = capability("acsc");
    for (std::size_t at = 0; !strings.smacs.empty() && at + 1 < acsc.size(); at += 2)
        strings.lineGlyphs[static_cast<unsigned char>(acsc[at]) & 0x7F] = {acsc[at + 1], true};
    return strings;
}

void TerminalWriter::forget()
{
    // No real position equals -1, so the next moveTo sends a full address instead of a relative
    // step.
    row_ = column_ = -1;
    lookKnown_ = false;
    alternate_ = false;
}

// Expands each number once and keeps it at that index: a first call with 7 grows the list to eight
// entries and fills only the last. The reference lasts until the same list grows again.
const std::string& TerminalWriter::numbered(std::vector<std::string>& known, const std::string& parameterised,
                                            int number)
{
    static const std::string none;
    // Covers -1, the terminal's own colour, and bounds how far the list can grow.
    if (number < 0 || number >= 4096)
        return none;
    if (known.size() <= static_cast<std::size_t>(number))
        known.resize(static_cast<std::size_t>(number) + 1);
    std::string& text = known[static_cast<std::size_t>(number)];
    if (text.empty())
        text = withNumber(parameterised, number);
    return text;
}

// The ANSI cursor address, the one nearly every terminal has, is written
// without the terminfo interpreter.
std::string TerminalWriter::cursorTo(int row, int column) const
{
    if (ansiCursor_)
        return "\033[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
    if (strings_.cup.empty())
        return "";
    const char* text = tiparm(strings_.cup.c_str(), row, column);
    return text ? text : "";
}

// Starts from the full address and takes another way only if it is strictly shorter. From column
// 10 to 8 in row 5, two one-byte cub1 steps beat the six bytes of ESC [ 6 ; 9 H.
void TerminalWriter::moveTo(int row, int column)
{
    if (row == row_ && column == column_)
        return;
    std::string best = cursorTo(row, column);
    auto consider = [&](const std::string& candidate) {
        if (!candidate.empty() && candidate.size() < best.size())
            best = candidate;
    };
    if (row == row_ && column_ >= 0) {
        consider(numbered(knownColumns_, strings_.hpa, column));
        if (column == 0)
            consider(strings_.cr);
        const int back = column_ - column;
        // At column_ == width_ the last cell has just been filled, and terminals differ on where a
        // step back from there lands.
        if (back > 0 && back <= 4 && column_ < width_ && !strings_.cub1.empty()) {
            std::string steps;
            for (int step = 0; step < back; ++step)
                steps += strings_.cub1;
            consider(steps);
        }
    }
    bytes_ += best;
    row_ = row;
    column_ = column;
}

void TerminalWriter::setLook(const Look& look)
{
    if (hasLook(look))
        return;
    std::string sequences;
    // Bold and reverse have no "off" of their own everywhere: start from normal.
    // The terminal's own colours (-1) have no number to set: start from normal too.
    const bool ownColours = (look.foreground < 0 && look_.foreground >= 0) || (look.background < 0 && look_.background >= 0);
    if (!lookKnown_ || ownColours || (look_.bold && !look.bold) || (look_.reverse && !look.reverse)) {
        sequences += strings_.sgr0;
        // What follows is compared with a plain look, so attributes that are still wanted are sent
        // again after sgr0, which is taken to end the alternate character set too.
        look_ = Look{};
        alternate_ = false;
    }
    if (look.bold && !look_.bold)
        sequences += strings_.bold;
    if (look.reverse && !look_.reverse)
        sequences += strings_.rev;
    const std::string foreground =
        look.foreground != look_.foreground ? numbered(knownForegrounds_, strings_.setaf, look.foreground) : "";
    const std::string background =
        look.background != look_.background ? numbered(knownBackgrounds_, strings_.setab, look.background) : "";
    // Red on blue as ESC [ 31 m and ESC [ 44 m becomes ESC [ 31;44 m. If only one colour changes,
    // the other string is empty and the changed one goes out as it is.
    const std::string foregroundParameters = sgrParameters(foreground);
    const std::string backgroundParameters = sgrParameters(background);
    // One sequence for both where the terminal takes the usual CSI form.
    if (!foregroundParameters.empty() && !backgroundParameters.empty())
        sequences += "\033[" + foregroundParameters + ";" + backgroundParameters + "m";
    else
        sequences += foreground + background;
    bytes_ += sequences;
    look_ = look;
    lookKnown_ = true;
}

void TerminalWriter::alternateCharset(bool on)
{
    if (on == alternate_)
        return;
    bytes_ += on ? strings_.smacs : strings_.rmacs;
    alternate_ = on;
}

void TerminalWriter::text(std::string_view characters, int cells)
{
    alternateCharset(false);
    bytes_ += characters;
    // The caller gives the cells because bytes do not tell the width: a UTF-8 é is two bytes in
    // one cell. An unknown column stays unknown.
    if (column_ >= 0)
        column_ += cells;
}

void TerminalWriter::lineDrawing(char character)
{
    const LineGlyph glyph = strings_.lineGlyphs[static_cast<unsigned char>(character) & 0x7F];
    alternateCharset(glyph.alternate);
    bytes_ += glyph.character;
    if (column_ >= 0)
        ++column_;
}

void TerminalWriter::showCursor(bool visible)
{
    const int wanted = visible ? 1 : 0;
    if (wanted == cursorVisible_)
        return;
    bytes_ += visible ? strings_.cnorm : strings_.civis;
    cursorVisible_ = wanted;
}

void TerminalWriter::clearScreen()
{
    if (strings_.clear.empty()) {
        moveTo(0, 0);
        return;
    }
    // clear also homes the cursor. On a bce terminal the erased cells take the background in
    // force, so the look set beforehand shows.
    bytes_ += strings_.clear;
    row_ = 0;
    column_ = 0;
}

void TerminalWriter::resetLook()
{
    if (lookKnown_ && look_ == Look{} && !alternate_)
        return;
    bytes_ += strings_.sgr0;
    look_ = Look{};
    lookKnown_ = true;
    alternate_ = false;
}

}  // namespace kestrova::platform::ncurses
