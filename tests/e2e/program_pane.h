#pragma once
// The real programs in tmux at 80x25. A pane's shell works in a folder, runs
// a command line with a given terminal type, then prints "status=N" and
// waits for a line, so that the closing message, the exit status and the
// terminal's modes can all be read after the program has ended.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/tmux_session.h"

namespace kestrova::testing {

inline const std::string kestrovaProgram = KESTROVA_BINARY;
inline const std::string albumProgram = KESTROVA_ALBUM_BINARY;
inline const std::string samplePhotosProgram = KESTROVA_SAMPLE_PHOTOS_BINARY;

inline const std::string colourTerminal = "TERM=xterm-256color";

// Text quoted for the pane's shell, e.g. a path.
std::string quoted(const std::string& text);

struct ScreenSpot {
    int row = -1;
    int column = -1;
    bool found() const { return row >= 0; }
};

class ProgramPane {
public:
    // commandLine is shell text, e.g. quoted(kestrovaProgram) + " build".
    // The dates are read and written in UTC, so a test can tell them.
    ProgramPane(const std::string& folder, const std::string& commandLine, const std::string& terminal = colourTerminal,
                int columns = 80, int rows = 25);

    // Waits until the text is on the screen, or until it is gone.
    bool shows(const std::string& text) const;
    bool hides(const std::string& text) const;
    // The first place where this text stands on the screen.
    ScreenSpot find(const std::string& text) const;
    // Waits for the text cursor to stand there.
    bool cursorAt(ScreenSpot spot) const;
    // Whether every cell of the text there is drawn in this VGA attribute.
    bool drawnIn(ScreenSpot spot, std::size_t length, std::uint8_t attribute) const;

    void keys(const std::vector<std::string>& names) { session_.sendKeys(names); }
    // The screen's lines, as they stand now.
    std::vector<std::string> lines() const { return session_.lines(); }
    // Its cells with their colours, as they stand now.
    std::vector<PaneRow> cells() const { return session_.cells(); }
    // The left button pressed and released on the cell, in SGR (1006) form.
    void click(ScreenSpot spot);

    // Waits for the program to end; then exactly these lines must stand above
    // the shell's status line, the status must be this one and the terminal
    // must be given back: main screen, cursor shown, no mouse reports, normal
    // cursor keys and keypad.
    ::testing::AssertionResult endsWith(const std::vector<std::string>& text, int status) const;

private:
    TmuxSession session_;
};

// Skipped where tmux is missing; a fresh folder for the program to work in.
class PaneTest : public ::testing::Test {
protected:
    void SetUp() override;

    ScratchDir folder_;
};

}  // namespace kestrova::testing
