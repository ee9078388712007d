#pragma once
// A headless terminal with the screen set up as at program start, and a
// readable form of what it shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "kit/terminal_link.h"
#include "platform/headless/headless_terminal.h"
#include "ui/screen_setup.h"

namespace kestrova::testing {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::unsetenv("VMOUSE");
        kit::useTerminal(terminal);
        ui::setupScreen(25);
    }

    platform::HeadlessTerminal terminal;
};

class UiWithMouseTest : public UiTest {
protected:
    UiWithMouseTest() { terminal = platform::HeadlessTerminal(platform::TerminalStart::ready, true); }
};

// A stretch of a row with the frame and shadow glyphs written as Unicode.
inline std::string shownText(const platform::ScreenFrame& frame, int row, int column, int count)
{
    std::string text;
    for (const char cell : platform::cellText(frame, row, column, count)) {
        switch (static_cast<unsigned char>(cell)) {
        case 0xC9: text += "╔"; break;
        case 0xBB: text += "╗"; break;
        case 0xC8: text += "╚"; break;
        case 0xBC: text += "╝"; break;
        case 0xCD: text += "═"; break;
        case 0xBA: text += "║"; break;
        case 0xDC: text += "▄"; break;
        case 0xDF: text += "▀"; break;
        default: text += cell; break;
        }
    }
    return text;
}

// Attributes of a stretch of a row, one letter a cell: c black on cyan,
// g black on light grey, r red on light grey, . light grey on black.
inline std::string shownColours(const platform::ScreenFrame& frame, int row, int column, int count)
{
    std::string letters;
    for (int at = column; at < column + count; ++at) {
        switch (platform::attributeAt(frame, row, at)) {
        case 0x30: letters += 'c'; break;
        case 0x70: letters += 'g'; break;
        case 0x74: letters += 'r'; break;
        case 0x07: letters += '.'; break;
        default: letters += '?'; break;
        }
    }
    return letters;
}

}  // namespace kestrova::testing
