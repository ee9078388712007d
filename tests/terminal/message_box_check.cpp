// The error box and then the question box, through the kit on the real
// ncurses backend, as the program shows them; for the real-terminal check in
// tmux. Prints the question's answer once the terminal is given back.
#include <cstdio>
#include <memory>

#include "kit/terminal_link.h"
#include "platform/ncurses/ncurses_terminal.h"
#include "ui/message_boxes.h"
#include "ui/screen_setup.h"

int main()
{
    const std::unique_ptr<kestrova::platform::Terminal> terminal = kestrova::platform::makeNcursesTerminal();
    kestrova::kit::useTerminal(*terminal);
    kestrova::ui::setupScreen(25);
    kestrova::ui::showErrorBox("No photos to %s!", "extract");
    const int answer = kestrova::ui::askYesNo(1, "Abandon changes made?", " Warning ");
    kestrova::kit::releaseTerminal();
    std::printf("answer %d\n", answer);
    return 0;
}
