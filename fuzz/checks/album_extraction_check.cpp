#include "checks/album_extraction_check.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "album/album_reader.h"
#include "checks/scratch_folder.h"

namespace kestrova::fuzz {
namespace {

namespace fs = std::filesystem;

const std::string albumName = "PHOTOS.ALB";
const std::string sentinelName = "SENTINEL.GIF";
const std::string outputName = "out";
const std::string temporaryPrefix = ".kestrova-";

const Bytes sentinelBytes = {'G', 'I', 'F', '8', '9', 'a', 0, 1, 2, 0xFF, 0x80, '\n'};

// Independent of the store's own summing, which is under test too.
std::uint32_t plainSum(std::span<const std::uint8_t> bytes)
{
    std::uint32_t sum = 0;
    for (std::uint8_t byte : bytes)
        sum += byte;
    return sum;
}

// Where an entry's photo bytes stand in the album, as far as the album has them.
std::span<const std::uint8_t> storedPhoto(std::span<const std::uint8_t> album, const album::AlbumEntry& entry)
{
    const auto start = static_cast<std::size_t>(entry.entryOffset) + album::recordSize;
    if (start > album.size())
        return {};
    return album.subspan(start, std::min(album.size() - start, static_cast<std::size_t>(entry.dataSize)));
}

bool isTemporary(const std::string& name) { return name.starts_with(temporaryPrefix); }

// The photos that came out with result 1, by name: a later entry of the same
// name replaces an earlier one, a failed one leaves it as it was.
using Extracted = std::map<std::string, album::AlbumEntry>;

Problem extractEverything(const std::string& albumPath, const std::string& outputFolder, Extracted& extracted)
{
    const platform::FileHandle album = album::openAlbum(albumPath);
    if (album == album::albumNotOpened || album == album::notAnAlbum)
        return std::nullopt;
    if (album < 0)
        return "openAlbum gave " + std::to_string(album);
    platform::FileHolder holder(album);

    const album::DirectoryRead read = album::readAlbumDirectory(album);
    if (!read.directory) {
        if (read.fault != album::StoreFault::tooManyEntries && read.fault != album::StoreFault::cutShort)
            return "readAlbumDirectory gave no directory and fault " + std::to_string(static_cast<int>(read.fault));
        return std::nullopt;
    }
    const album::AlbumDirectory& directory = *read.directory;
    const platform::FileHolder output(platform::fileServices().openFolder(outputFolder));
    if (!output.isOpen())
        return "the output folder cannot be opened";

    for (std::size_t i = 0; i < directory.count(); ++i) {
        const album::AlbumEntry entry = directory.entry(i);
        if (album::extractPhoto(album, entry, output.get()) == album::StoreFault::none)
            extracted.insert_or_assign(entry.name(), entry);
    }
    if (album::closeAlbum(holder.release()) != 0)
        return "closeAlbum failed";
    return std::nullopt;
}

Problem checkOutsideUntouched(const std::string& folder, std::span<const std::uint8_t> albumBytes)
{
    for (const std::string& name : namesIn(folder)) {
        if (isTemporary(name))
            return "a temporary file is left beside the album: " + name;
        if (name != albumName && name != sentinelName && name != outputName)
            return "a file was created outside the output folder: " + name;
    }
    const std::optional<Bytes> album = readBytes(folder + "/" + albumName);
    if (!album || !std::ranges::equal(*album, albumBytes))
        return std::string("the album was changed");
    if (readBytes(folder + "/" + sentinelName) != sentinelBytes)
        return std::string("the sentinel file beside the output folder was changed");
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(folder + "/" + outputName, error)))
        return std::string("the output folder is gone");
    return std::nullopt;
}

Problem checkOutput(const std::string& outputFolder, std::span<const std::uint8_t> albumBytes,
                    const Extracted& extracted)
{
    std::vector<std::string> expected;
    for (const auto& [name, entry] : extracted)
        expected.push_back(name);
    const std::vector<std::string> found = namesIn(outputFolder);
    for (const std::string& name : found) {
        // A stored name may itself begin like a temporary one.
        if (extracted.contains(name))
            continue;
        if (isTemporary(name))
            return "a temporary file is left in the output folder: " + name;
        return "the output folder holds a file that was not extracted: " + name;
    }
    if (found != expected)
        return "a photo extracted with result 1 is missing from the output folder";

    for (const auto& [name, entry] : extracted) {
        const std::string path = outputFolder + "/" + name;
        std::error_code error;
        if (!fs::is_regular_file(fs::symlink_status(path, error)))
            return name + " is not a regular file";
        const std::optional<Bytes> written = readBytes(path);
        if (!written)
            return name + " cannot be read back";
        if (written->size() != static_cast<std::size_t>(entry.dataSize))
            return name + " has " + std::to_string(written->size()) + " bytes, its entry says " +
                   std::to_string(entry.dataSize);
        if (plainSum(*written) != entry.checksum)
            return name + " does not have its entry's checksum";
        if (!std::ranges::equal(*written, storedPhoto(albumBytes, entry)))
            return name + " differs from the photo's bytes in the album";
    }
    return std::nullopt;
}

}  // namespace

Problem checkAlbumExtraction(std::span<const std::uint8_t> albumBytes)
{
    const std::string& folder = freshScratchFolder();
    const std::string albumPath = folder + "/" + albumName;
    const std::string outputFolder = folder + "/" + outputName;
    std::error_code error;
    if (!writeBytes(albumPath, albumBytes) || !writeBytes(folder + "/" + sentinelName, sentinelBytes) ||
        !fs::create_directory(outputFolder, error))
        return std::string("the scratch folder cannot be set up");

    Extracted extracted;
    if (Problem problem = extractEverything(albumPath, outputFolder, extracted))
        return problem;
    if (Problem problem = checkOutsideUntouched(folder, albumBytes))
        return problem;
    return checkOutput(outputFolder, albumBytes, extracted);
}

}  // namespace kestrova::fuzz
