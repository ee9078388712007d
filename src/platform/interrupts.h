#pragma once
// What must happen when the user interrupts the program (SIGINT, SIGTERM,
// SIGHUP, SIGQUIT): hidden temporary files are removed, registered restorers
// (the terminal) run, and the process then ends by the same signal so its
// parent sees that it was interrupted. A crash (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT) gets the same cleaning up, and then goes on as it would
// have: to the default action, or to a sanitizer's report. The cleaning up
// happens once, however many signals come.
#include <csignal>
#include <string>

namespace kestrova::platform {

// Temporary files come and go through the file services, which register
// them by the folder handle they were made in and their name there.
void registerTemporary(int folder, const std::string& name);
void forgetTemporary(int folder, const std::string& name);

// A restorer must be async-signal-safe. At most a few are kept.
using InterruptRestorer = void (*)();
void addInterruptRestorer(InterruptRestorer restorer);
void removeInterruptRestorer(InterruptRestorer restorer);

// Installs the handlers once; later calls do nothing.
void installInterruptHandlers();

// Adds the interrupt signals to a set: for another handler that writes to
// the terminal, which must hold them off until it is done.
void addInterruptSignals(sigset_t& set);

// Holds the interrupt signals off for its lifetime: a temporary file made and
// registered under it is never left behind by a signal between the two.
class InterruptsHeld {
public:
    InterruptsHeld();
    ~InterruptsHeld();
    InterruptsHeld(const InterruptsHeld&) = delete;
    InterruptsHeld& operator=(const InterruptsHeld&) = delete;

private:
    sigset_t previous_;
};

}  // namespace kestrova::platform
