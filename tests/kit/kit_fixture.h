#pragma once
// A kit on a headless terminal, set up as the screen set-up leaves it:
// colour text mode, 25 lines, cursor hidden.
#include <gtest/gtest.h>

#include <cstdlib>

#include "kit/mouse.h"
#include "kit/screen.h"
#include "kit/terminal_link.h"
#include "kit/video.h"
#include "platform/headless/headless_terminal.h"

namespace kestrova::testing {

inline void startKit(platform::HeadlessTerminal& terminal)
{
    kit::useTerminal(terminal);
    kit::setTextMode(25);
    kit::detectVideo();
    kit::setUpMouse();
    kit::hideCursor();
}

class KitTest : public ::testing::Test {
protected:
    void SetUp() override { startKit(terminal); }

    platform::HeadlessTerminal terminal;
};

// With a mouse reported by the terminal and not refused through VMOUSE.
class KitWithMouseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::unsetenv("VMOUSE");
        startKit(terminal);
    }

    platform::HeadlessTerminal terminal{platform::TerminalStart::ready, true};
};

}  // namespace kestrova::testing
