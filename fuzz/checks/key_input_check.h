#pragma once
// The terminal backend's key and mouse decoding on arbitrary bytes, read the
// way the backend reads a terminal: ncurses with the terminal type's terminfo
// entry, the backend's key bindings and its decoder, mouse reports on. No
// terminal is needed: the screen reads from a memory file and draws into
// /dev/null, in a UTF-8 locale.
#include <cstdint>
#include <span>

#include "checks/check_result.h"

namespace kestrova::fuzz {

// The first byte chooses the terminal type (terminalTypes, modulo their
// number); the rest is what that terminal sends. Every key read must be one
// the kit knows (a printable character, Backspace, Tab, Enter, Esc, an
// extended key of pc_keys.h, Alt with a letter), every click must be at a
// cell counted from 0, no more events than bytes may come, and the input
// must end (a hang is found by the fuzzer's time limit).
Problem checkKeyInput(std::span<const std::uint8_t> input);

// Types whose entries differ in what matters here: SGR or X10 mouse reports,
// normal or application cursor keys, which editing keys they know.
inline constexpr const char* terminalTypes[] = {"xterm-256color", "tmux-256color", "screen",
                                                "rxvt-unicode",   "linux",         "xterm"};

}  // namespace kestrova::fuzz
