#include "platform/ncurses/ncurses_terminal.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/interrupts.h"
#include "platform/ncurses/character_locale.h"
#include "platform/ncurses/curses_screen.h"
#include "platform/ncurses/frame_pacer.h"
#include "platform/ncurses/frame_painter.h"
#include "platform/ncurses/key_reader.h"
#include "platform/ncurses/terminal_signals.h"
#include "platform/ncurses/terminfo_entry.h"
#include "platform/ncurses/vga_colours.h"
#include "platform/pc_keys.h"

namespace kestrova::platform {
namespace ncurses {

bool mouseWanted(const char* vmouse)
{
    return vmouse == nullptr || std::strcmp(vmouse, "NO") != 0;
}

namespace {

// The modes the kit's ncurses screen sets (cbreak, noecho, nonl, no flush on
// interrupt), set before it opens: keys typed meanwhile wait unechoed.
termios keyModes(const termios& saved)
{
    termios modes = saved;
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    modes.c_lflag |= NOFLSH;
    modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL);
    modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    return modes;
}

class NcursesTerminal final : public Terminal {
public:
    ~NcursesTerminal() override { stop(); }

    TerminalStart start() override;
    void stop() override;
    bool hasMouse() const override { return mouse_; }
    CellCapabilities cellCapabilities() const override
    {
        return painter_ ? painter_->cellCapabilities() : CellCapabilities{8, false};
    }
    TerminalSize size() const override
    {
        return painter_ ? TerminalSize{painter_->terminalRows(), painter_->terminalColumns()} : TerminalSize{};
    }
    void present(const ScreenFrame& frame) override;
    InputEvent readInput() override;
    void tone(int frequencyHz, int clockTicks) override;

private:
    TerminalStart takeOver(ColourDepth depth);
    bool startInput();
    bool followTerminalSize();
    std::optional<winsize> terminalSize() const;

    std::string type_;
    int tty_ = -1;
    termios savedModes_{};
    termios keyModes_{};
    std::unique_ptr<TerminfoEntry> entry_;
    std::optional<CharacterLocale> locale_;
    std::optional<FramePacer> pacer_;
    std::optional<FramePainter> painter_;
    std::unique_ptr<CursesScreen> screen_;
    std::optional<KeyReader> keys_;
    bool mouse_ = false;
    ScreenFrame lastFrame_;  // kept while stopped, to show on start
};

TerminalStart NcursesTerminal::start()
{
    if (painter_)
        return TerminalStart::ready;
    const char* type = std::getenv("TERM");
    if (!type || *type == '\0')
        return TerminalStart::noTerminal;
    tty_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty_ < 0)
        return TerminalStart::noTerminal;
    type_ = type;

    // Asked of the terminfo database first: refusing must not send anything.
    TerminalStart result = TerminalStart::noTerminal;
    entry_ = TerminfoEntry::load(type, tty_);
    if (entry_) {
        const std::optional<ColourDepth> depth = colourDepth(entry_->colours());
        // Without cursor addressing ncurses could not drive it either.
        if (!depth)
            result = TerminalStart::noColour;
        else if (terminfoString("cup"))
            result = takeOver(*depth);
    }
    if (result != TerminalStart::ready && tty_ >= 0) {
        entry_.reset();
        ::close(tty_);
        tty_ = -1;
    }
    return result;
}

TerminalStart NcursesTerminal::takeOver(ColourDepth depth)
{
    if (::tcgetattr(tty_, &savedModes_) != 0)
        return TerminalStart::noTerminal;
    // Before any ncurses screen opens, so that ncurses leaves these signals to us.
    installInterruptHandlers();
    locale_.emplace();
    pacer_.emplace(tty_, frameInterval);
    watchSize();
    const std::optional<winsize> size = terminalSize();
    painter_.emplace(depth, locale_->unicode(), *pacer_, size ? size->ws_row : entry_->rows(),
                     size ? size->ws_col : entry_->columns());
    keyModes_ = keyModes(savedModes_);
    // As ncurses starts a screen.
    const std::string entering = enteringSequences(false, false);
    holdTerminal({tty_, savedModes_, keyModes_, leavingSequences(false), entering, false});
    ::tcsetattr(tty_, TCSADRAIN, &keyModes_);
    pacer_->send(entering);
    // What ncurses will find once it opens; a mouse server it could also ask
    // is for the Linux console only, whose entry names a mouse key anyway.
    mouse_ = mouseWanted(std::getenv("VMOUSE")) && entry_->reportsMouse();
    painter_->repaint();
    painter_->show(lastFrame_);
    return TerminalStart::ready;
}

// The ncurses screen, with keys, clicks and its own clearing, in place of the
// painter's: what was held back is drawn again in full after ncurses' clear.
bool NcursesTerminal::startInput()
{
    pacer_->drop();
    stopWatchingSize();
    // ncurses, finding SIGTSTP taken, leaves Ctrl+Z to us.
    screen_ = CursesScreen::open(type_.c_str(), tty_, tty_);
    if (!screen_)
        return false;
    screen_->takeShellModes(tty_, savedModes_);
    painter_->adoptCurses();
    keys_.emplace();
    mouse_ = mouseWanted(std::getenv("VMOUSE")) && startMouse();
    holdTerminal({tty_, savedModes_, keyModes_, leavingSequences(mouse_), enteringSequences(true, mouse_), true});
    painter_->repaint();
    return true;
}

void NcursesTerminal::stop()
{
    if (!painter_)
        return;
    releaseTerminal();
    stopWatchingSize();
    keys_.reset();
    // Nothing held back is worth showing now: the screen is being left.
    pacer_->drop();
    lastFrame_ = painter_->takeFrame();
    painter_.reset();
    if (screen_) {
        // Read while the screen's terminal entry is still the current one.
        const std::string clearing = clearingWithoutAlternateScreen();
        pacer_->flush();
        screen_.reset();
        pacer_->send(clearing);
        pacer_->flush();
    } else {
        pacer_->send(leavingSequences(false));
        pacer_->flush();
    }
    pacer_.reset();
    // At once: Linux has processed the output already when it was written,
    // and the program need not wait for the terminal to read it.
    ::tcsetattr(tty_, TCSANOW, &savedModes_);
    locale_.reset();
    entry_.reset();
    ::close(tty_);
    tty_ = -1;
    mouse_ = false;
}

std::optional<winsize> NcursesTerminal::terminalSize() const
{
    winsize size{};
    if (::ioctl(tty_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0)
        return std::nullopt;
    return size;
}

bool NcursesTerminal::followTerminalSize()
{
    const std::optional<winsize> size = terminalSize();
    if (!size || (size->ws_row == painter_->terminalRows() && size->ws_col == painter_->terminalColumns()))
        return false;
    painter_->setTerminalSize(size->ws_row, size->ws_col);
    if (screen_)
        screen_->followSize(size->ws_row, size->ws_col);
    return true;
}

void NcursesTerminal::present(const ScreenFrame& frame)
{
    if (!painter_) {
        lastFrame_ = frame;
        return;
    }
    const bool continued = continuedSinceAsked();
    if (continued)
        painter_->forgetTerminal();
    // Before the ncurses screen opens, the size is asked only after SIGWINCH.
    const bool resized = (sizeChangedSinceAsked() || continued) && followTerminalSize();
    if (resized || continued)
        painter_->repaint();
    painter_->show(frame);
}

InputEvent NcursesTerminal::readInput()
{
    if (!painter_)
        return {InputKind::key, keys::esc, 0, 0};
    if (!screen_ && !startInput()) {
        // No screen to read keys with: end as a hang-up does.
        ::raise(SIGHUP);
        return {InputKind::key, keys::esc, 0, 0};
    }
    for (;;) {
        // Whatever the user is asked must be on the screen first.
        pacer_->flush();
        const ReadResult read = keys_->next();
        switch (read.kind) {
        case ReadKind::resized:
            // Also after a stop: the screen was the shell's, everything is drawn again.
            if (continuedSinceAsked())
                painter_->forgetTerminal();
            followTerminalSize();
            painter_->repaint();
            break;
        case ReadKind::ended:
            // The terminal has gone: end as a hang-up does, through the
            // interrupt handlers, rather than wait on it for ever.
            ::raise(SIGHUP);
            return {InputKind::key, keys::esc, 0, 0};
        case ReadKind::event:
            // While the user cannot see the screen, only Esc is taken: to leave.
            if (painter_->showsNotice()) {
                if (read.event.kind == InputKind::key && read.event.key == keys::esc)
                    return {InputKind::key, keys::leaveUnseen, 0, 0};
                break;
            }
            if (read.event.kind == InputKind::click) {
                InputEvent click = read.event;
                if (!painter_->toFrame(click.row, click.column))
                    break;
                return click;
            }
            return read.event;
        }
    }
}

void NcursesTerminal::tone(int, int)
{
    if (!painter_)
        return;
    pacer_->send(bellSequence());
    pacer_->flush();
}

}  // namespace
}  // namespace ncurses

std::unique_ptr<Terminal> makeNcursesTerminal()
{
    return std::make_unique<ncurses::NcursesTerminal>();
}

}  // namespace kestrova::platform
