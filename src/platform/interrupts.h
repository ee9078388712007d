#pragma once
// What must happen when the user interrupts the program (SIGINT, SIGTERM,
// SIGHUP): hidden temporary files are removed, registered restorers (the
// terminal) run, and the process then ends by the same signal so its parent
// sees that it was interrupted.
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

}  // namespace kestrova::platform
