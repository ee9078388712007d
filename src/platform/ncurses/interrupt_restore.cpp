#include "platform/ncurses/interrupt_restore.h"

#include <algorithm>
#include <unistd.h>

#include "platform/interrupts.h"
#include "platform/ncurses/frame_pacer.h"
#include "platform/ncurses/full_write.h"

namespace kestrova::platform::ncurses {
namespace {

// Read by the signal handler: written only while the restorer is not registered.
int restoreDescriptor = -1;
termios restoreModes{};
char restoreSequences[512];
std::size_t restoreLength = 0;

}  // namespace

void giveTerminalBack()
{
    // No frame held back may land on the screen the user gets back.
    FramePacer::silence();
    writeFully(restoreDescriptor, restoreSequences, restoreLength);
    ::tcsetattr(restoreDescriptor, TCSANOW, &restoreModes);
}

int restoredDescriptor() { return restoreDescriptor; }

void armInterruptRestore(int descriptor, const termios& savedModes, const std::string& leavingSequences)
{
    disarmInterruptRestore();
    restoreDescriptor = descriptor;
    restoreModes = savedModes;
    restoreLength = std::min(leavingSequences.size(), sizeof restoreSequences);
    std::copy_n(leavingSequences.data(), restoreLength, restoreSequences);
    addInterruptRestorer(giveTerminalBack);
}

void disarmInterruptRestore()
{
    removeInterruptRestorer(giveTerminalBack);
}

}  // namespace kestrova::platform::ncurses
