#pragma once
// A folder nested deeper than any path can name (more than PATH_MAX bytes
// from the root), as a user can make one by going down a step at a time:
// made in steps inside a scratch folder, reached through its handle, and
// removed in steps with everything in it.
#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace kestrova::testing {

class DeepFolder {
public:
    DeepFolder();
    ~DeepFolder();
    DeepFolder(const DeepFolder&) = delete;
    DeepFolder& operator=(const DeepFolder&) = delete;

    // Its absolute path, too long for the system to take in one call
    // (WorkingDirectory and enterFolder go there a step at a time).
    const std::string& path() const { return path_; }
    int handle() const { return handle_; }

    void writeFile(const std::string& name, const Bytes& bytes) const;
    Bytes readFile(const std::string& name) const;
    void makeFolder(const std::string& name) const;
    void makeLink(const std::string& name, const std::string& target) const;
    // Names in the folder, sorted, dot files included.
    std::vector<std::string> names() const;

private:
    ScratchDir top_;
    std::string path_;
    int handle_ = -1;
};

}  // namespace kestrova::testing
