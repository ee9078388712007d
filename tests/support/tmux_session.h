#pragma once
// A tmux server of its own (a private socket) with one pane that runs a
// command through /bin/sh, for tests of the terminal backend on a real
// terminal emulator. The status line is off, so the pane is the whole
// window. Every wait is bounded and the server is killed at the end.
#include <functional>
#include <string>
#include <vector>

#include "support/pane_capture.h"
#include "support/scratch_dir.h"

namespace kestrova::testing {

class TmuxSession {
public:
    explicit TmuxSession(const std::string& command, int columns = 80, int rows = 25);
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // Keys by tmux's names ("Enter", "M-x", "C-Left") or literal text.
    void sendKeys(const std::vector<std::string>& keys);
    // Bytes as they are, as a terminal would pass them on (mouse reports).
    void sendBytes(const std::string& bytes);
    void resize(int columns, int rows);

    std::vector<std::string> lines() const;
    // One line without the blanks at its end (tmux leaves those out anyway).
    std::string line(int row) const;
    std::vector<PaneRow> cells() const;
    // A tmux format, e.g. "#{alternate_on}".
    std::string query(const std::string& format) const;
    // The pane's terminal modes, as in untouchedModes.
    std::string modes() const;

    // Polls until the condition holds; false when secondsAllowed ran out.
    bool waitUntil(const std::function<bool()>& condition, double secondsAllowed = 10) const;
    bool waitForText(const std::string& text, double secondsAllowed = 10) const;

private:
    std::string tmux(std::vector<std::string> arguments) const;

    ScratchDir folder_;
    std::string socket_;
    std::string config_;
};

// A shell command for a pane: the program with exactly this environment for
// the terminal and the locale (LC_ALL, LC_CTYPE and VMOUSE unset). The shell
// stays, so the pane lives on after the program: it shows the exit status
// ("ended 0"), and tmux keeps showing the terminal's modes (it hides the
// cursor of a dead pane). It outlives Ctrl+C and Ctrl+\ by trapping them,
// which leaves the program the default dispositions.
std::string programCommand(const std::string& program, const std::string& environment,
                           const std::string& argument = "");

// The modes of a terminal that nobody took over, or that was given back.
inline const std::string untouchedModes = "alternate 0, cursor 1, mouse 0, cursor keys 0, keypad 0";

// Whether a tmux command can be run at all.
bool tmuxAvailable();

}  // namespace kestrova::testing
