/*
 * Lays out the scratch folder that the album checks run in and looks afterwards for changes
 * outside the output folder. openSite builds either a DiskSite, which needs setUp to succeed
 * before it is used, or a MemorySite, complete once constructed. The checks reach both through
 * CheckSite, whose paths are made from folder() and the names below, so checkOutsideUntouched
 * works on either kind.
 */
#include "checks/check_site.h"

#include <algorithm>
#include <filesystem>

#include "support/memory_file_services.h"

namespace kestrova::fuzz {
namespace {

namespace fs = std::filesystem;

const std::string albumName = "PHOTOS.ALB";
const std::string sentinelName = "SENTINEL.GIF";
const std::string outputName = "out";
const std::string temporaryPrefix = ".kestrova-";

const Bytes sentinelBytes = {'G', 'I', 'F', '8', '9', 'a', 0, 1, 2, 0xFF, 0x80, '\n'};

class DiskSite final : public CheckSite {
public:
    // The process has one scratch folder, and asking for it empties it, so a new DiskSite wipes
    // the files of one still in use.
    DiskSite() : folder_(freshScratchFolder()) {}

    bool setUp(std::span<const std::uint8_t> albumBytes)
    {
        std::error_code error;
        // The first step that fails ends the set-up. create_directory also gives false for a
        // folder that exists already, so a leftover output folder counts as a failure.
        return writeBytes(albumPath(), albumBytes) && writeBytes(folder_ + "/" + sentinelName, sentinelBytes) &&
               fs::create_directory(outputFolder(), error);
    }

    const std::string& folder() const override { return folder_; }
    std::vector<std::string> namesIn(const std::string& path) const override { return fuzz::namesIn(path); }
    std::optional<Bytes> regularFileBytes(const std::string& path) const override
    {
        std::error_code error;
        // symlink_status looks at the link itself, so a link put in a file's place is not taken
        // for the file; a failed look-up also ends here.
        if (!fs::is_regular_file(fs::symlink_status(path, error)))
            return std::nullopt;
        return readBytes(path);
    }
    bool isFolder(const std::string& path) const override
    {
        std::error_code error;
        return fs::is_directory(fs::symlink_status(path, error));
    }

private:
    std::string folder_;
};

class MemorySite final : public CheckSite {
public:
    explicit MemorySite(std::span<const std::uint8_t> albumBytes)
    {
        // folder() is virtual, but within this constructor it is MemorySite's own, and folder_ is
        // already set because members are initialised before the body.
        files_.makeFolder(outputFolder());
        files_.makeFile(albumPath(), Bytes(albumBytes.begin(), albumBytes.end()));
        files_.makeFile(folder_ + "/" + sentinelName, sentinelBytes);
    }

    const std::string& folder() const override { return folder_; }
    std::vector<std::string> namesIn(const std::string& path) const override { return files_.namesIn(path); }
    std::optional<Bytes> regularFileBytes(const std::string& path) const override
    {
        const std::optional<platform::FileStatus> status = files_.statusOfPath(path);
        if (!status || status->kind != platform::FileKind::regular)
            return std::nullopt;
        return files_.bytesOf(path);
    }
    bool isFolder(const std::string& path) const override
    {
        const std::optional<platform::FileStatus> status = files_.statusOfPath(path);
        return status && status->kind == platform::FileKind::folder;
    }

private:
    // Short enough that every path below it stays inside std::string's own buffer.
    const std::string folder_ = "/s";
    testing::MemoryFileServices files_;
    // Must stay declared after files_: members are destroyed in reverse order, so the services
    // stop being in use before the file system behind them is gone.
    platform::ScopedFileServices inUse_{files_};
};

}  // namespace

std::string CheckSite::albumPath() const { return folder() + "/" + albumName; }

std::string CheckSite::outputFolder() const { return folder() + "/" + outputName; }

std::unique_ptr<CheckSite> openSite(SiteKind kind, std::span<const std::uint8_t> albumBytes)
{
    if (kind == SiteKind::memory)
        return std::make_unique<MemorySite>(albumBytes);
    auto disk = std::make_unique<DiskSite>();
    if (!disk->setUp(albumBytes))
        return nullptr;
    return disk;
}

bool isTemporary(const std::string& name) { return name.starts_with(temporaryPrefix); }

Problem checkOutsideUntouched(const CheckSite& site, std::span<const std::uint8_t> albumBytes)
{
    // Only surplus names are caught here; missing ones fail the tests below.
    for (const std::string& name : site.namesIn(site.folder())) {
        if (isTemporary(name))
            return "a temporary file is left beside the album: " + name;
        if (name != albumName && name != sentinelName && name != outputName)
            return "a file was created outside the output folder: " + name;
    }
    const std::optional<Bytes> album = site.regularFileBytes(site.albumPath());
    if (!album || !std::ranges::equal(*album, albumBytes))
        return std::string("the album was changed");
    // An empty optional never equals a value, so a sentinel that was deleted or replaced by
    // something else fails too.
    if (site.regularFileBytes(site.folder() + "/" + sentinelName) != sentinelBytes)
        return std::string("the sentinel file beside the output folder was changed");
    if (!site.isFolder(site.outputFolder()))
        return std::string("the output folder is gone");
    return std::nullopt;
}

}  // namespace kestrova::fuzz
