/*
 * Runs a shell command line in a tmux session and lets tests watch and drive its screen. The
 * constructor builds one shell line that enters the folder, sets the environment, runs the program
 * and prints its status. Waiting calls poll the session until a condition holds or the shared time
 * limit passes, while find and drawnIn judge a single snapshot. Tests therefore wait for a screen
 * before looking up a spot on it. The final check depends on the status line that the
 * constructor's command prints.
 */
#include "program_pane.h"

namespace kestrova::testing {
namespace {

// Long enough for a sanitizer build to start and draw; a wait ends as soon
// as the screen shows what it waits for.
constexpr double paneSeconds = 10;

// Both the shell's echo and the search in endsWith use this, so the two cannot drift apart.
const std::string statusPrefix = "status=";

// The terminal text lands among export's arguments, so it must be a NAME=value word. The echo
// follows a semicolon, not &&, so a failed cd also prints a status instead of leaving endsWith to
// time out.
std::string paneCommand(const std::string& folder, const std::string& commandLine, const std::string& terminal)
{
    // A step at a time, and physically (a logical cd goes by the whole
    // path), so that a folder deeper than any path can name is reached too.
    std::string enter;
    for (const std::string& step : folderSteps(folder))
        enter += "cd -P " + quoted(step) + " && ";
    // LC_ALL and LC_CTYPE would override LANG, so they are unset. An assignment at the front of
    // the command line still wins, being applied after the export.
    return enter + "export TZ=UTC LANG=C.UTF-8 " + terminal +
           " && unset LC_ALL LC_CTYPE VMOUSE && " + commandLine + "; echo \"" + statusPrefix + "$?\"; read line";
}

// UTF-8 text (ASCII among it) as the characters the pane's cells hold.
std::u32string wide(const std::string& text)
{
    std::u32string characters;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask keeps the lead byte's payload bits. For C3 A9 the length is 2 and the mask
        // 0x1F, leaving 3; then 3 << 6 | 0x29 gives U+00E9.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t next = 1; next < length && at + next < text.size(); ++next)
            code = (code << 6) | (static_cast<unsigned char>(text[at + next]) & 0x3F);
        characters += code;
        at += length;
    }
    return characters;
}

// For an empty or all-blank line the search gives npos, and npos + 1 wraps to 0, so the result is
// empty.
std::string trimmed(const std::string& line) { return line.substr(0, line.find_last_not_of(' ') + 1); }

std::string paneDump(const std::vector<std::string>& lines)
{
    std::string dump = "\nthe pane:\n";
    for (const std::string& line : lines)
        dump += "|" + line + "\n";
    return dump;
}

}  // namespace

std::string quoted(const std::string& text)
{
    // A single quote cannot be escaped inside single quotes, so each one closes the string, adds
    // \' and reopens it: it's becomes 'it'\''s'.
    std::string result = "'";
    for (const char c : text)
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

ProgramPane::ProgramPane(const std::string& folder, const std::string& commandLine, const std::string& terminal,
                         int columns, int rows)
    : session_(paneCommand(folder, commandLine, terminal), columns, rows)
{
}

bool ProgramPane::shows(const std::string& text) const { return session_.waitForText(text, paneSeconds); }

bool ProgramPane::hides(const std::string& text) const
{
    return session_.waitUntil([&] { return !find(text).found(); }, paneSeconds);
}

ScreenSpot ProgramPane::find(const std::string& text) const
{
    const std::vector<PaneRow> rows = session_.cells();
    // Matching characters rather than bytes makes the column a cell index, right for click and
    // cursorAt even after accented letters. Text that wraps onto a second row is not found.
    const std::u32string wanted = wide(text);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        std::u32string characters;
        for (const PaneCell& cell : rows[row])
            characters += cell.character;
        if (const std::size_t column = characters.find(wanted); column != std::u32string::npos)
            return {static_cast<int>(row), static_cast<int>(column)};
    }
    return {};
}

bool ProgramPane::cursorAt(ScreenSpot spot) const
{
    // tmux counts the cursor from 0 as these spots do, but the column comes first.
    const std::string wanted = std::to_string(spot.column) + "," + std::to_string(spot.row);
    return session_.waitUntil([&] { return session_.query("#{cursor_x},#{cursor_y}") == wanted; }, paneSeconds);
}

bool ProgramPane::drawnIn(ScreenSpot spot, std::size_t length, std::uint8_t attribute) const
{
    const std::vector<PaneRow> rows = session_.cells();
    const ShownColour colour = shownColour(attribute, Colours::cube);
    for (std::size_t at = 0; at < length; ++at) {
        const PaneCell cell = cellAt(rows, spot.row, spot.column + static_cast<int>(at));
        // A blank shows only its background.
        if (cell.background != colour.background || (cell.character != U' ' && cell.foreground != colour.foreground))
            return false;
    }
    return true;
}

void ProgramPane::click(ScreenSpot spot)
{
    // Mouse reports count from 1, column first: row 4, column 10 is sent as 11;5.
    const std::string where = std::to_string(spot.column + 1) + ";" + std::to_string(spot.row + 1);
    session_.sendBytes("\033[<0;" + where + "M\033[<0;" + where + "m");
}

::testing::AssertionResult ProgramPane::endsWith(const std::vector<std::string>& text, int status) const
{
    auto statusRow = [&](const std::vector<std::string>& lines) {
        for (std::size_t row = 0; row < lines.size(); ++row) {
            // Searched anywhere in the line, so a status printed after leftover text is found at
            // once and gets its own failure message below.
            if (lines[row].find(statusPrefix) != std::string::npos)
                return static_cast<int>(row);
        }
        return -1;
    };
    if (!session_.waitUntil([&] { return statusRow(session_.lines()) >= 0; }, paneSeconds))
        return ::testing::AssertionFailure() << "the program did not end" << paneDump(session_.lines());

    const std::vector<std::string> lines = session_.lines();
    const int row = statusRow(lines);
    // Blank rows count too: an empty expected list means the status stands on the very first row.
    std::vector<std::string> above;
    for (int at = 0; at < row; ++at)
        above.push_back(trimmed(lines[at]));
    std::vector<std::string> below(lines.begin() + row + 1, lines.end());
    for (std::string& line : below)
        line = trimmed(line);
    const std::string modes = session_.modes();

    if (!lines[row].starts_with(statusPrefix))
        return ::testing::AssertionFailure() << "the shell's text does not start a line of its own" << paneDump(lines);
    if (above != text)
        return ::testing::AssertionFailure() << "not the expected text above the status" << paneDump(lines);
    // The whole line is compared, so an expected 25 does not accept status=255.
    if (trimmed(lines[row]) != statusPrefix + std::to_string(status))
        return ::testing::AssertionFailure() << "ended with " << lines[row] << ", not " << status;
    for (const std::string& line : below) {
        if (!line.empty())
            return ::testing::AssertionFailure() << "text below the status" << paneDump(lines);
    }
    if (modes != untouchedModes)
        return ::testing::AssertionFailure() << "the terminal was left in modes " << modes;
    return ::testing::AssertionSuccess();
}

void PaneTest::SetUp()
{
    // The skip returns only from this function; an override that calls it still runs its remaining
    // lines, but the test body does not run.
    if (!tmuxAvailable())
        GTEST_SKIP() << "tmux is not installed: the end-to-end tests need it";
}

}  // namespace kestrova::testing
