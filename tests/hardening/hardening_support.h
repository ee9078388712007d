#pragma once
// What the hardening tests share: files far larger than the room they take
// (holes), the disk's free room, the programs' hidden temporaries as they
// grow, and the switch for the slow cases.
#include <cstdint>
#include <string>
#include <vector>

#include "support/album_bytes.h"

namespace kestrova::testing {

inline constexpr std::int64_t mebibyte = std::int64_t{1} << 20;
inline constexpr std::int64_t gibibyte = std::int64_t{1} << 30;

// KESTROVA_SLOW_TESTS=1 lets the slow cases run.
bool slowTestsEnabled();

// Whether the file system that holds folder has at least bytes free.
bool hasFreeRoom(const std::string& folder, std::int64_t bytes);

// A file of length zero bytes that takes no room: one hole.
void writeSparseFile(const std::string& path, std::int64_t length);

// A well-formed album of one photo of dataSize zero bytes (checksum 0), its
// data a hole, and after it the photos given.
void writeSparseAlbum(const std::string& path, const std::string& photoName, std::int32_t dataSize,
                      const std::vector<CraftedPhoto>& after = {});

// The first count bytes of a file (fewer if it is shorter), for files too
// big to read whole.
std::vector<std::uint8_t> fileStart(const std::string& path, std::size_t count);

// Whether the file at path holds exactly these bytes; read in blocks, as
// fast for a file of megabytes in a sanitized build as it can be.
bool holdsExactly(const std::string& path, const std::vector<std::uint8_t>& bytes);

// Polls about every millisecond until a file that the program (process
// program) is writing in folder has grown past pastLength bytes, so that it
// is known to be in the middle of a copy: one of its hidden temporaries,
// other than the leftovers named, or a file it holds open that has no name
// yet. False when secondsAllowed ran out.
bool waitForCopyUnderWay(pid_t program, const std::string& folder, std::int64_t pastLength,
                         const std::vector<std::string>& leftovers = {}, double secondsAllowed = 20);

}  // namespace kestrova::testing
