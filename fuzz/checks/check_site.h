#pragma once
// Where the album checks run: a scratch folder holding the album
// (PHOTOS.ALB), a sentinel file beside it and an empty output folder (out),
// on the real disk or in memory. While a site lives, the file services in
// use are its own: the real ones for the disk, an in-memory file system
// otherwise (fast enough for tens of thousands of inputs a second).
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "checks/check_result.h"
#include "checks/scratch_folder.h"

namespace kestrova::fuzz {

class CheckSite {
public:
    virtual ~CheckSite() = default;

    virtual const std::string& folder() const = 0;
    std::string albumPath() const;
    std::string outputFolder() const;

    // Sorted, hidden names included; empty when path is no folder.
    virtual std::vector<std::string> namesIn(const std::string& path) const = 0;
    // The bytes of a regular file (not a link to one); empty otherwise.
    virtual std::optional<Bytes> regularFileBytes(const std::string& path) const = 0;
    // A folder itself, not a link to one.
    virtual bool isFolder(const std::string& path) const = 0;
};

enum class SiteKind { disk, memory };

// A fresh site with the album's bytes in place; empty when it cannot be set up.
std::unique_ptr<CheckSite> openSite(SiteKind kind, std::span<const std::uint8_t> albumBytes);

// A name the store's temporary files have.
bool isTemporary(const std::string& name);

// Beside the output folder nothing was created or changed (the album and the
// sentinel are byte for byte as they were, no temporary file is left), and
// the output folder is still a folder.
Problem checkOutsideUntouched(const CheckSite& site, std::span<const std::uint8_t> albumBytes);

}  // namespace kestrova::fuzz
