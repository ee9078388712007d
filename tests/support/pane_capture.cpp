/*
 * Turns captured pane text into rows of cells and works out which colours a test should expect in
 * them. One pen carries colours, attributes and character set through the whole capture: escape
 * sequences change the pen, and each character is stored as a copy of it. The pen outlives a
 * newline, so a colour set on one row still holds on the next. Rows keep the length they were
 * captured with, which cellAt evens out.
 */
#include "support/pane_capture.h"

#include <cstdlib>

namespace kestrova::testing {
namespace {

// Empty text gives a single 0, as atoi reads "" as 0, so a bare "\033[m" resets the pen just as
// "\033[0m" does.
std::vector<int> parameters(const std::string& text)
{
    std::vector<int> numbers;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(';', start);
        numbers.push_back(std::atoi(text.substr(start, end - start).c_str()));
        if (end == std::string::npos)
            return numbers;
        start = end + 1;
    }
}

void applySgr(const std::string& text, PaneCell& pen)
{
    const std::vector<int> numbers = parameters(text);
    for (std::size_t at = 0; at < numbers.size(); ++at) {
        const int n = numbers[at];
        if (n == 0) {
            const bool lineDrawing = pen.lineDrawing;  // a character set, not an attribute
            pen = PaneCell{};
            pen.lineDrawing = lineDrawing;
        } else if (n == 1) {
            pen.bold = true;
        } else if (n == 5) {
            pen.blink = true;
        } else if (n == 7) {
            pen.inverse = true;
        } else if (n == 22) {
            pen.bold = false;
        } else if (n == 25) {
            pen.blink = false;
        } else if (n == 27) {
            pen.inverse = false;
        } else if (n >= 30 && n <= 37) {
            pen.foreground = n - 30;
        } else if (n >= 40 && n <= 47) {
            pen.background = n - 40;
        } else if (n >= 90 && n <= 97) {
            pen.foreground = n - 90 + 8;
        } else if (n >= 100 && n <= 107) {
            pen.background = n - 100 + 8;
        } else if (n == 39) {
            pen.foreground = -1;
        } else if (n == 49) {
            // For "38;5;196" the colour is 196. Skipping both extra numbers matters: the 5 would
            // otherwise be taken for blink.
            pen.background = -1;
        } else if ((n == 38 || n == 48) && at + 2 < numbers.size() && numbers[at + 1] == 5) {
            (n == 38 ? pen.foreground : pen.background) = numbers[at + 2];
            at += 2;
        }
    }
}

// One UTF-8 character starting at text[at]; at moves past it.
char32_t decodeUtf8(const std::string& text, std::size_t& at)
{
    const auto lead = static_cast<unsigned char>(text[at++]);
    // The lead byte tells how many bytes follow and which of its bits count: E2 94 80 has two
    // more, keeps 2 from E2, and becomes U+2500.
    int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t character = more == 0 ? lead : lead & (0x3F >> more);
    for (; more > 0 && at < text.size(); --more)
        character = character << 6 | (static_cast<unsigned char>(text[at++]) & 0x3F);
    return character;
}

}  // namespace

std::vector<PaneRow> parsePaneCapture(const std::string& capture)
{
    std::vector<PaneRow> rows(1);
    PaneCell pen;
    std::size_t at = 0;
    while (at < capture.size()) {
        const char byte = capture[at];
        if (byte == '\n') {
            rows.emplace_back();
            ++at;
        } else if (byte == '\033' && at + 1 < capture.size() && capture[at + 1] == '[') {
            // Sequences other than 'm' are skipped whole; one without a known final letter ends
            // the parse, keeping the cells read so far.
            const std::size_t end = capture.find_first_of("ABCDEFGHJKSTfmsu", at + 2);
            if (end == std::string::npos)
                break;
            if (capture[end] == 'm')
                applySgr(capture.substr(at + 2, end - at - 2), pen);
            at = end + 1;
        } else if (byte == '\016' || byte == '\017') {
            pen.lineDrawing = byte == '\016';
            ++at;
        } else {
            PaneCell cell = pen;
            cell.character = decodeUtf8(capture, at);
            rows.back().push_back(cell);
        }
    }
    // A final newline opens a row that gets no characters; dropping it keeps the row count right,
    // and makes an empty capture give no rows.
    if (rows.back().empty())
        rows.pop_back();
    return rows;
}

PaneCell cellAt(const std::vector<PaneRow>& rows, int row, int column)
{
    if (row < 0 || column < 0 || row >= static_cast<int>(rows.size()) ||
        column >= static_cast<int>(rows[row].size()))
        return {};
    return rows[row][column];
}

ShownColour shownColour(std::uint8_t attribute, Colours colours)
{
    constexpr int cubeOfVga[16] = {16, 19, 34, 37, 124, 127, 130, 145, 59, 63, 83, 87, 203, 207, 227, 231};
    // VGA has blue in bit 0 and red in bit 2, ANSI the reverse. Attribute 0x1E gives foreground 3,
    // bold, on background 4 here, or 227 on 19 from the cube.
    constexpr int ansiOfVga[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    const int foreground = attribute & 0x0F;
    const int background = (attribute >> 4) & 0x07;
    if (colours == Colours::cube)
        return {cubeOfVga[foreground], cubeOfVga[background], false};
    return {ansiOfVga[foreground & 7], ansiOfVga[background], (foreground & 8) != 0};
}

}  // namespace kestrova::testing
