// Draws a known frame through the ncurses backend and shows each key or
// click it reads, for the tests that run it in tmux. Alt+X ends it; it then
// gives the terminal back, says "stopped" on standard output and waits for
// a line, so the test can look at the terminal's modes while it still runs.
// KESTROVA_PROBE_MODE=draw-only: it draws and never reads (until a signal
// ends it); read-late: it waits 300 ms after drawing before it first reads.
// Exit status: 0 after Alt+X, 2 no terminal, 3 no colours. When refused it
// writes nothing to the terminal, notes the refusal in the file named by its
// argument, if any, and also waits for a line.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>

#include "platform/ncurses/ncurses_terminal.h"
#include "platform/pc_keys.h"

namespace {

using kestrova::platform::InputEvent;
using kestrova::platform::InputKind;
using kestrova::platform::ScreenFrame;
using kestrova::platform::TerminalStart;

void put(ScreenFrame& frame, int row, int column, std::uint8_t character, std::uint8_t attribute)
{
    frame.cells[static_cast<std::size_t>(row * frame.columns + column)] = {character, attribute};
}

void write(ScreenFrame& frame, int row, int column, const std::string& text, std::uint8_t attribute)
{
    for (std::size_t at = 0; at < text.size(); ++at)
        put(frame, row, column + static_cast<int>(at), static_cast<std::uint8_t>(text[at]), attribute);
}

ScreenFrame knownFrame(bool mouse)
{
    ScreenFrame frame;
    frame.cells.assign(static_cast<std::size_t>(frame.rows * frame.columns), {' ', 0x07});
    for (int column = 0; column < frame.columns; ++column)
        put(frame, 0, column, ' ', 0x17);
    write(frame, 0, 0, "Kestrova terminal probe", 0x1F);
    for (int colour = 0; colour < 16; ++colour)
        put(frame, 2, colour, static_cast<std::uint8_t>("0123456789ABCDEF"[colour]), static_cast<std::uint8_t>(colour));
    for (int colour = 0; colour < 8; ++colour)
        put(frame, 3, colour, static_cast<std::uint8_t>('0' + colour), static_cast<std::uint8_t>(colour << 4 | 0x0F));
    put(frame, 3, 8, 'B', 0x9E);  // the blink bit, which must not blink
    const std::uint8_t boxes[3][9] = {
        {0xDA, 0xC4, 0xC4, 0xBF, ' ', 0xC9, 0xCD, 0xCD, 0xBB},
        {0xB3, 'a', 'b', 0xB3, ' ', 0xBA, 'c', 'd', 0xBA},
        {0xC0, 0xC4, 0xC4, 0xD9, ' ', 0xC8, 0xCD, 0xCD, 0xBC},
    };
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 9; ++column)
            put(frame, 5 + row, column, boxes[row][column], 0x30);
    }
    // A push button with its half-block shadow.
    write(frame, 6, 10, " Ok ", 0x70);
    put(frame, 6, 11, 'O', 0x74);
    put(frame, 6, 14, 0xDC, 0x30);
    for (int column = 11; column <= 14; ++column)
        put(frame, 7, column, 0xDF, 0x30);
    put(frame, 6, 16, '|', 0x07);  // so that the shadow does not end its line
    put(frame, 7, 16, '|', 0x07);
    const std::uint8_t specials[] = {0x01, 0x0A, 0x1B, 0x82, 0xB0, 0xDB, 0xE3};
    for (int at = 0; at < 7; ++at)
        put(frame, 8, at, specials[at], 0x07);
    write(frame, 12, 0, mouse ? "mouse: yes" : "mouse: no", 0x07);
    write(frame, 13, 0, "pid: " + std::to_string(::getpid()), 0x07);
    put(frame, 24, 79, 'Z', 0x4F);
    return frame;
}

void showEvent(ScreenFrame& frame, int count, const InputEvent& event)
{
    for (int row = 10; row <= 11; ++row)
        write(frame, row, 0, std::string(40, ' '), 0x07);
    write(frame, 10, 0, "events: " + std::to_string(count), 0x07);
    write(frame, 11, 0,
          event.kind == InputKind::click
              ? "last: click " + std::to_string(event.row) + "," + std::to_string(event.column)
              : "last: key " + std::to_string(event.key),
          0x07);
}

void waitForALine()
{
    char byte = 0;
    while (::read(STDIN_FILENO, &byte, 1) == 1 && byte != '\n' && byte != '\r') {
    }
}

}  // namespace

int main(int argumentCount, char** arguments)
{
    auto terminal = kestrova::platform::makeNcursesTerminal();
    const TerminalStart started = terminal->start();
    if (started != TerminalStart::ready) {
        if (argumentCount > 1) {
            if (std::FILE* note = std::fopen(arguments[1], "w"))
                std::fclose(note);
        }
        waitForALine();
        return started == TerminalStart::noTerminal ? 2 : 3;
    }
    ScreenFrame frame = knownFrame(terminal->hasMouse());
    terminal->present(frame);
    const char* mode = std::getenv("KESTROVA_PROBE_MODE");
    if (mode && std::strcmp(mode, "draw-only") == 0) {
        for (;;)
            ::pause();
    }
    // Slept through to the end: the backend's frame timer may interrupt a sleep.
    if (mode && std::strcmp(mode, "read-late") == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (int count = 1;; ++count) {
        const InputEvent event = terminal->readInput();
        if (event.kind == InputKind::key && event.key == kestrova::keys::altLetter('X'))
            break;
        showEvent(frame, count, event);
        terminal->present(frame);
    }
    terminal->stop();
    terminal->stop();
    std::printf("stopped\n");
    std::fflush(stdout);
    waitForALine();
    return 0;
}
