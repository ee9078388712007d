#pragma once
// The key codes every layer reads and names: an ordinary key its character
// code, an extended key (Alt combinations, cursor and editing keys) its
// keyboard scan code negated, as the PC keyboard gives them.
#include "platform/ascii_text.h"

namespace kestrova::keys {

inline constexpr int backspace = 8;
inline constexpr int tab = 9;
inline constexpr int enter = 13;
inline constexpr int esc = 27;
inline constexpr int space = 32;
inline constexpr int shiftTab = -15;
inline constexpr int home = -71;
inline constexpr int up = -72;
inline constexpr int left = -75;
inline constexpr int right = -77;
inline constexpr int end = -79;
inline constexpr int down = -80;
inline constexpr int insert = -82;
inline constexpr int del = -83;
inline constexpr int ctrlLeft = -115;
inline constexpr int ctrlRight = -116;
inline constexpr int ctrlEnd = -117;
inline constexpr int pageUp = -73;
inline constexpr int pageDown = -81;

// F1 to F12 (F1 is -59, F11 -133, F12 -134); 0 for any other number.
constexpr int functionKey(int number)
{
    if (number >= 1 && number <= 10)
        return -(58 + number);
    return number == 11 ? -133 : number == 12 ? -134 : 0;
}

// Ctrl with a letter: the control character itself (Ctrl+A is 1).
constexpr int ctrlLetter(char letter)
{
    const char upper = platform::upperAscii(letter);
    return upper >= 'A' && upper <= 'Z' ? upper - 'A' + 1 : 0;
}

// A key the terminal reports that has no code of its own on the PC keyboard
// (Shift with an arrow, F13, a letter outside ASCII): no element takes it,
// so it sounds the error beep like any other key an element does not use.
inline constexpr int unassigned = -255;

// Alt with a letter: the letter key's scan code, negated (Alt+B is -48).
constexpr int altLetter(char letter)
{
    constexpr int scanCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                   49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
    const char upper = platform::upperAscii(letter);
    return upper >= 'A' && upper <= 'Z' ? -scanCodes[upper - 'A'] : 0;
}

// The Alt keys the dialogs' buttons answer to.
inline constexpr int altY = altLetter('Y');  // -21
inline constexpr int altO = altLetter('O');  // -24
inline constexpr int altC = altLetter('C');  // -46
inline constexpr int altB = altLetter('B');  // -48
inline constexpr int altN = altLetter('N');  // -49

// No key of the keyboard: what the kit's key reading gives for a mouse
// click while a mouse is in use.
inline constexpr int mouseClick = -4;

// No key of the keyboard either: Esc pressed while the terminal is too small
// to show the screen. A dialog ends as its own Esc would end it, without
// asking anything the user could not see.
inline constexpr int leaveUnseen = -254;

}  // namespace kestrova::keys
