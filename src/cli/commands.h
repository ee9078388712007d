#pragma once
// The commands. Each reports its problems on standard error and returns the
// exit status.
#include <string>
#include <vector>

#include "cli/exit_status.h"

namespace kestrova::cli {

ExitStatus runList(const std::string& albumPath);
ExitStatus runTest(const std::string& albumPath);
// Every photo, or only the chosen ones (letter case ignored).
ExitStatus runExtract(const std::string& albumPath, const std::string& targetDirectory,
                      const std::vector<std::string>& chosenPhotos = {});
ExitStatus runSalvage(const std::string& albumPath, const std::string& targetDirectory);
ExitStatus runCat(const std::string& albumPath, const std::string& photoName);
ExitStatus runCreate(const std::string& albumPath, const std::vector<std::string>& photoPaths);
// width 0: the width of the terminal on standard output.
ExitStatus runShow(const std::string& albumPath, const std::string& photoName, int width);

}  // namespace kestrova::cli
