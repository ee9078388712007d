#pragma once
// A fresh folder per test, removed with everything in it afterwards.
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace kestrova::testing {

using Bytes = std::vector<std::uint8_t>;

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Names in the folder, sorted, dot files included.
    std::vector<std::string> names() const;

private:
    std::string path_;
};

// The steps by which a path of any length is entered, each short enough for
// chdir: "/" first for an absolute path, then one name at a time.
std::vector<std::string> folderSteps(const std::string& path);
// Enters the steps one after another (only chdir: safe after fork). 0, or -1.
int enterFolder(const std::vector<std::string>& steps);

// Makes the process work in a folder (of any depth) for the lifetime of this object.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::string& path);
    ~WorkingDirectory();

private:
    std::string previous_;
};

void writeFile(const std::string& path, const Bytes& bytes);
Bytes readFile(const std::string& path);
bool fileExists(const std::string& path);
std::int64_t fileSize(const std::string& path);
void setModificationTime(const std::string& path, std::time_t when);
std::time_t modificationTime(const std::string& path);

// Deterministic pseudo-random bytes.
Bytes randomBytes(std::size_t count, std::uint32_t seed);
Bytes textBytes(const std::string& text);

}  // namespace kestrova::testing
