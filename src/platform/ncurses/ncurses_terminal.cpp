#include "platform/ncurses/ncurses_terminal.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <termios.h>
#include <unistd.h>

#include "platform/interrupts.h"
#include "platform/ncurses/curses_screen.h"
#include "platform/ncurses/frame_painter.h"
#include "platform/ncurses/interrupt_restore.h"
#include "platform/ncurses/key_reader.h"
#include "platform/ncurses/terminal_type.h"
#include "platform/ncurses/vga_colours.h"
#include "platform/pc_keys.h"

#include <curses.h>

namespace kestrova::platform {
namespace ncurses {

bool mouseWanted(const char* vmouse)
{
    return vmouse == nullptr || std::strcmp(vmouse, "NO") != 0;
}

namespace {

class NcursesTerminal final : public Terminal {
public:
    ~NcursesTerminal() override { stop(); }

    TerminalStart start() override;
    void stop() override;
    bool hasMouse() const override { return mouse_; }
    void present(const ScreenFrame& frame) override;
    InputEvent readInput() override;
    void tone(int frequencyHz, int clockTicks) override;

private:
    TerminalStart takeOver(const char* type, ColourDepth depth);

    int tty_ = -1;
    std::unique_ptr<CursesScreen> screen_;
    std::optional<FramePainter> painter_;
    std::optional<KeyReader> keys_;
    bool mouse_ = false;
    ScreenFrame lastFrame_;  // also kept while stopped, to show on start
};

TerminalStart NcursesTerminal::start()
{
    if (screen_)
        return TerminalStart::ready;
    const char* type = std::getenv("TERM");
    if (!type || *type == '\0')
        return TerminalStart::noTerminal;
    tty_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty_ < 0)
        return TerminalStart::noTerminal;

    // Asked of the terminfo database first: refusing must not send anything.
    TerminalStart result = TerminalStart::noTerminal;
    if (std::optional<int> colours = terminalColours(type, tty_)) {
        std::optional<ColourDepth> depth = colourDepth(*colours);
        result = depth ? takeOver(type, *depth) : TerminalStart::noColour;
    }
    if (result != TerminalStart::ready) {
        ::close(tty_);
        tty_ = -1;
    }
    return result;
}

TerminalStart NcursesTerminal::takeOver(const char* type, ColourDepth depth)
{
    termios savedModes{};
    if (::tcgetattr(tty_, &savedModes) != 0)
        return TerminalStart::noTerminal;
    // Before the screen opens, so that ncurses leaves these signals to us.
    installInterruptHandlers();
    screen_ = CursesScreen::open(type, tty_, tty_);
    if (!screen_)
        return TerminalStart::noTerminal;

    painter_.emplace(depth, screen_->unicode(), tty_);
    keys_.emplace();
    mouse_ = mouseWanted(std::getenv("VMOUSE")) && startMouse();
    armInterruptRestore(tty_, savedModes, screen_->leavingSequences(mouse_));
    painter_->repaint();
    painter_->show(lastFrame_);
    return TerminalStart::ready;
}

void NcursesTerminal::stop()
{
    if (!screen_)
        return;
    disarmInterruptRestore();
    keys_.reset();
    painter_.reset();
    screen_.reset();
    ::close(tty_);
    tty_ = -1;
    mouse_ = false;
}

void NcursesTerminal::present(const ScreenFrame& frame)
{
    lastFrame_ = frame;
    if (!screen_)
        return;
    if (screen_->followTerminalSize())
        painter_->repaint();
    painter_->show(frame);
}

InputEvent NcursesTerminal::readInput()
{
    if (!screen_)
        return {InputKind::key, keys::esc, 0, 0};
    for (;;) {
        const ReadResult read = keys_->next();
        switch (read.kind) {
        case ReadKind::resized:
            painter_->repaint();
            break;
        case ReadKind::ended:
            // The terminal has gone: end as a hang-up does, through the
            // interrupt handlers, rather than wait on it for ever.
            ::raise(SIGHUP);
            return {InputKind::key, keys::esc, 0, 0};
        case ReadKind::event:
            // Keys and clicks are not taken while the user cannot see the screen.
            if (painter_->showsNotice())
                break;
            if (read.event.kind == InputKind::click && !painter_->onFrame(read.event.row, read.event.column))
                break;
            return read.event;
        }
    }
}

void NcursesTerminal::tone(int, int)
{
    if (screen_)
        beep();
}

}  // namespace
}  // namespace ncurses

std::unique_ptr<Terminal> makeNcursesTerminal()
{
    return std::make_unique<ncurses::NcursesTerminal>();
}

}  // namespace kestrova::platform
