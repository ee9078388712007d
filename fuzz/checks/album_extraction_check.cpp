/*
 * Extracts every entry of an album made of arbitrary bytes, then compares the output folder with
 * what the input itself says should be there. The two entry points differ only in the kind of site
 * and share one sequence: extraction fills a map of the entries that succeeded, the surroundings
 * are checked, and the folder is compared with the map. An input that does not open as an album
 * leaves the map empty, so the later steps then demand an empty output folder.
 */
#include "checks/album_extraction_check.h"

#include <algorithm>
#include <map>

#include "album/album_reader.h"
#include "checks/check_site.h"
#include "checks/stored_photo.h"

namespace kestrova::fuzz {
namespace {

// The photos that came out with result 1, by name: a later entry of the same
// name replaces an earlier one, a failed one leaves it as it was.
using Extracted = std::map<std::string, album::AlbumEntry>;

Problem extractEverything(const CheckSite& site, Extracted& extracted)
{
    album::OpenedAlbum opened = album::openAlbum(site.albumPath());
    if (!opened.album.isOpen())
        return std::nullopt;
    const platform::FileHandle album = opened.album.get();

    const album::DirectoryRead read = album::readAlbumDirectory(album);
    if (!read.directory) {
        // Arbitrary bytes may well have no readable directory, but just these two faults are
        // accepted as the reason; a missing directory with fault none is a problem too.
        if (read.fault != album::StoreFault::tooManyEntries && read.fault != album::StoreFault::cutShort)
            return "readAlbumDirectory gave no directory and fault " + std::to_string(static_cast<int>(read.fault));
        return std::nullopt;
    }
    const album::AlbumDirectory& directory = *read.directory;
    const platform::FileHolder output(platform::fileServices().openFolder(site.outputFolder()));
    if (!output.isOpen())
        return "the output folder cannot be opened";

    for (std::size_t i = 0; i < directory.count(); ++i) {
        const album::AlbumEntry entry = directory.entry(i);
        if (album::extractPhoto(album, entry, output.get()) == album::StoreFault::none)
            extracted.insert_or_assign(entry.name(), entry);
    }
    // The handle is released from its holder first, so that it is closed once, here, where the
    // result can be checked.
    if (album::closeAlbum(opened.album.release()) != 0)
        return "closeAlbum failed";
    return std::nullopt;
}

Problem checkOutput(const CheckSite& site, std::span<const std::uint8_t> albumBytes, const Extracted& extracted)
{
    std::vector<std::string> expected;
    for (const auto& [name, entry] : extracted)
        expected.push_back(name);
    const std::vector<std::string> found = site.namesIn(site.outputFolder());
    for (const std::string& name : found) {
        // A stored name may itself begin like a temporary one.
        if (extracted.contains(name))
            continue;
        if (isTemporary(name))
            return "a temporary file is left in the output folder: " + name;
        return "the output folder holds a file that was not extracted: " + name;
    }
    // Both lists are sorted, the map's by its key order. The loop has shown that each name found
    // was extracted, so a difference here can only be a missing file.
    if (found != expected)
        return "a photo extracted with result 1 is missing from the output folder";

    for (const auto& [name, entry] : extracted) {
        const std::optional<Bytes> written = site.regularFileBytes(site.outputFolder() + "/" + name);
        if (!written)
            return name + " is not a regular file";
        if (written->size() != static_cast<std::size_t>(entry.dataSize))
            return name + " has " + std::to_string(written->size()) + " bytes, its entry says " +
                   std::to_string(entry.dataSize);
        if (plainSum(*written) != entry.checksum)
            return name + " does not have its entry's checksum";
        // The size already equals the entry's, so a photo that runs past the album's end fails
        // here, because storedPhoto gives just the part the album has.
        if (!std::ranges::equal(*written, storedPhoto(albumBytes, entry)))
            return name + " differs from the photo's bytes in the album";
    }
    return std::nullopt;
}

Problem checkExtractionOn(SiteKind kind, std::span<const std::uint8_t> albumBytes)
{
    const std::unique_ptr<CheckSite> site = openSite(kind, albumBytes);
    if (!site)
        return std::string("the scratch folder cannot be set up");
    Extracted extracted;
    if (Problem problem = extractEverything(*site, extracted))
        return problem;
    // This comes before checkOutput because it also shows that the output folder is still a
    // folder: a vanished one lists as empty and would pass when nothing was extracted.
    if (Problem problem = checkOutsideUntouched(*site, albumBytes))
        return problem;
    return checkOutput(*site, albumBytes, extracted);
}

}  // namespace

Problem checkAlbumExtraction(std::span<const std::uint8_t> albumBytes)
{
    return checkExtractionOn(SiteKind::memory, albumBytes);
}

Problem checkAlbumExtractionOnDisk(std::span<const std::uint8_t> albumBytes)
{
    return checkExtractionOn(SiteKind::disk, albumBytes);
}

}  // namespace kestrova::fuzz
