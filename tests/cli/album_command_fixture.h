/*
 * Gives each test a scratch folder as the command's working directory, and returns the exit status
 * and both output streams of each run for the test to judge.
 */
#pragma once
// The real kestrova-album run in a fresh folder of the test's own.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/command_runner.h"
#include "support/scratch_dir.h"

namespace kestrova::testing {

// The exit statuses kestrova-album documents.
inline constexpr int success = 0;
inline constexpr int photoFailed = 1;
inline constexpr int usageError = 2;
inline constexpr int cannotOpen = 3;
inline constexpr int notAnAlbum = 4;

inline bool holdsHiddenFile(const ScratchDir& folder)
{
    const std::vector<std::string> names = folder.names();
    return std::any_of(names.begin(), names.end(), [](const std::string& name) { return name.front() == '.'; });
}

class AlbumCommand : public ::testing::Test {
protected:
    CommandOutcome run(const std::vector<std::string>& arguments) const
    {
        CommandOutcome outcome = runAlbumCommand(arguments, folder.path());
        // An ASSERT macro needs a void function, so a timeout is recorded as a failure and the
        // outcome still goes back to the caller.
        EXPECT_TRUE(outcome.ended) << "kestrova-album did not end in time";
        return outcome;
    }

    ScratchDir folder;
};

}  // namespace kestrova::testing
