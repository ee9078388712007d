// kestrova: builds photo albums (kestrova build) and extracts them (kestrova).
#include <memory>

#include "app/program.h"
#include "kit/terminal_link.h"
#include "platform/ncurses/ncurses_terminal.h"
#include "platform/standard_streams.h"

int main(int argc, char** argv)
{
    if (!kestrova::platform::holdStandardStreams())
        return 1;
    const std::unique_ptr<kestrova::platform::Terminal> terminal = kestrova::platform::makeNcursesTerminal();
    kestrova::kit::useTerminal(*terminal);
    kestrova::app::runProgram(argc, argv);
}
