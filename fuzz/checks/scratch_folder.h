#pragma once
// Files for the checks: one scratch folder for the whole process, made on
// first use and removed at exit, emptied between inputs rather than made
// anew, so that a long fuzzing run does not spend its time on mkdtemp.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kestrova::fuzz {

using Bytes = std::vector<std::uint8_t>;

// The process's scratch folder, emptied: nothing from an earlier input is left.
const std::string& freshScratchFolder();

// false when the file could not be written whole.
bool writeBytes(const std::string& path, std::span<const std::uint8_t> bytes);
// Empty when the file cannot be read.
std::optional<Bytes> readBytes(const std::string& path);

// Names in a folder, sorted, dot files included.
std::vector<std::string> namesIn(const std::string& folder);

}  // namespace kestrova::fuzz
