#pragma once
// The directory listing and file search of the classic PC file services,
// over the file services' folder listings: only plain files and
// directories (links followed) are seen, directories match only a mask with
// the directory bit (255 does, 39 does not), names beginning with a dot are
// left out, and patterns (* and ?) match regardless of letter case.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrova::platform {

inline constexpr int directoryAttribute = 0x10;

// Bare names of the entries of directory that match pattern and mask, in the
// order the directory gives them; empty when none match or the directory
// cannot be read.
std::vector<std::string> listDirectory(const std::string& directory, const std::string& pattern, int attributeMask);

struct FoundFile {
    std::string name;     // bare name
    std::int64_t size = 0;
};

// The first match of a pattern that may start with a directory
// ("photos/*.ALB"). An entry named exactly as the pattern comes first, so a
// name a listing gave is found as itself.
std::optional<FoundFile> findFirstFile(const std::string& pattern, int attributeMask);

// Whether name matches a * and ? pattern, letter case ignored.
bool matchesPattern(const std::string& name, const std::string& pattern);

}  // namespace kestrova::platform
