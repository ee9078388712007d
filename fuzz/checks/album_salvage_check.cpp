/*
 * Salvages photos from arbitrary bytes and checks the reports against a second search done here.
 * The salvage runs first and its callback collects the finds in the order reported. checkFinds
 * then walks the input offset by offset, matching each record it expects with the next find, and
 * checkOutput compares the folder with the finds that succeeded. The order matters: checkOutput
 * takes the saved names as valid and distinct, which checkFinds has established.
 */
#include "checks/album_salvage_check.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "album/album_reader.h"
#include "album/album_salvage.h"
#include "checks/check_site.h"
#include "checks/stored_photo.h"
#include "platform/ascii_text.h"

namespace kestrova::fuzz {
namespace {

using album::StoreFault;

std::uint32_t little32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    // Each byte is widened before its shift, since a byte of 0x80 or more shifted by 24 would not
    // fit a signed int. Bytes 78 56 34 12 give 0x12345678.
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// A record at offset that a salvage must find, read byte by byte.
bool isFindable(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    // The caller must have checked that a whole record fits at offset. A record at offset 300
    // (0x12C) needs the bytes 2C 01 00 00 at 390, and a size below 0x80000000 is one that is not
    // negative as a signed number.
    const std::span<const std::uint8_t> name = bytes.subspan(offset + 64, album::fileNameBytes);
    return little32(bytes, offset + 90) == offset && little32(bytes, offset + 78) < 0x80000000u && name[0] != 0 &&
           std::ranges::find(name, 0) != name.end();
}

StoreFault expectedOutcome(std::span<const std::uint8_t> bytes, const album::AlbumEntry& entry)
{
    // The order of the tests is part of the expectation: a photo with a refused name and a wrong
    // checksum must be reported for its name, and one that is cut short is not judged by its sum.
    if (!album::isPlainFileName(entry.name()))
        return StoreFault::storedNameRefused;
    const std::span<const std::uint8_t> photo = storedPhoto(bytes, entry);
    if (photo.size() != static_cast<std::size_t>(entry.dataSize))
        return StoreFault::cutShort;
    return plainSum(photo) == entry.checksum ? StoreFault::none : StoreFault::checksumMismatch;
}

std::string upperCase(std::string name)
{
    std::ranges::transform(name, name.begin(), [](char c) { return platform::upperAscii(c); });
    return name;
}

Problem checkFinds(std::span<const std::uint8_t> bytes, const std::vector<album::SalvageFind>& finds)
{
    std::size_t next = 0;      // the report expected next
    std::size_t searchFrom = 0;  // past the last sound photo, recovered or not
    std::set<std::string> recoveredNames;  // in upper case
    // The bound covers the fixed-position reads below. An input shorter than one record gives no
    // pass at all, so any report is then left over and fails after the loop.
    for (std::size_t offset = 0; offset + album::recordSize <= bytes.size(); ++offset) {
        // The offset's low byte first: it turns away nearly every offset at once.
        if (offset < searchFrom || bytes[offset + 90] != static_cast<std::uint8_t>(offset) || !isFindable(bytes, offset))
            continue;
        if (next == finds.size())
            return "the record at offset " + std::to_string(offset) + " was not reported";
        const album::SalvageFind& find = finds[next++];
        if (static_cast<std::size_t>(find.entry.entryOffset) != offset)
            return "the record at offset " + std::to_string(offset) + " was reported as at offset " +
                   std::to_string(find.entry.entryOffset);
        album::RecordBytes record;
        std::memcpy(record.data(), bytes.data() + offset, album::recordSize);
        if (album::encodeEntry(find.entry) != record)
            return "the record at offset " + std::to_string(offset) + " was reported with other bytes";
        const StoreFault expected = expectedOutcome(bytes, find.entry);
        if (find.fault != expected)
            return "the photo at offset " + std::to_string(offset) + " came out with fault " +
                   std::to_string(static_cast<int>(find.fault)) + ", not " + std::to_string(static_cast<int>(expected));
        // A sound photo's bytes are its own, whether its name let it out or not.
        const std::span<const std::uint8_t> photo = storedPhoto(bytes, find.entry);
        // This tests the bytes rather than find.fault, because a refused name hides whether they
        // are sound. With 50 sound bytes at offset 100 the search resumes at 150 plus the record
        // size; a damaged photo moves nothing, so records within its claimed range are still
        // expected.
        if (photo.size() == static_cast<std::size_t>(find.entry.dataSize) && plainSum(photo) == find.entry.checksum)
            searchFrom = offset + album::recordSize + photo.size();
        if (find.fault != StoreFault::none)
            continue;
        const std::string name = find.entry.name();
        // The set holds the names files were saved under, so a stored name is also taken when an
        // earlier photo was given it as a substitute. After A.GIF is recovered, a.gif must be
        // saved under another name; a free name must be kept unchanged.
        const bool nameWasFree = !recoveredNames.contains(upperCase(name));
        if (find.savedAs.empty() || find.savedAs.size() > album::longestFileName ||
            !album::isPlainFileName(find.savedAs) || (find.savedAs == name) != nameWasFree)
            return "the photo at offset " + std::to_string(offset) + " was saved under an unfit name";
        if (!recoveredNames.insert(upperCase(find.savedAs)).second)
            return "two recovered photos share the name " + find.savedAs;
    }
    // Reports left over have no expected record to match, which includes records that lie inside a
    // sound photo.
    if (next != finds.size())
        return "a record that does not stand at its own offset was reported: " + std::to_string(finds[next].entry.entryOffset);
    return std::nullopt;
}

Problem checkOutput(const CheckSite& site, std::span<const std::uint8_t> bytes,
                    const std::vector<album::SalvageFind>& finds)
{
    std::vector<std::string> expected;
    for (const album::SalvageFind& find : finds) {
        if (find.fault == StoreFault::none)
            expected.push_back(find.savedAs);
    }
    // The finds are in file order, while namesIn gives sorted names.
    std::ranges::sort(expected);
    if (site.namesIn(site.outputFolder()) != expected)
        return std::string("the output folder does not hold exactly the recovered photos");
    for (const album::SalvageFind& find : finds) {
        if (find.fault != StoreFault::none)
            continue;
        const std::optional<Bytes> written = site.regularFileBytes(site.outputFolder() + "/" + find.savedAs);
        if (!written || !std::ranges::equal(*written, storedPhoto(bytes, find.entry)) ||
            plainSum(*written) != find.entry.checksum)
            return find.savedAs + " is not a whole copy of its photo";
    }
    return std::nullopt;
}

}  // namespace

Problem checkAlbumSalvage(std::span<const std::uint8_t> albumBytes)
{
    const std::unique_ptr<CheckSite> site = openSite(SiteKind::memory, albumBytes);
    std::vector<album::SalvageFind> finds;
    album::SalvageResult result;
    {
        // The file is opened as a plain regular file, not through openAlbum, which may refuse
        // arbitrary bytes; so here a failure to open is a problem. Both holders end with this
        // block, before the site is examined.
        const platform::FileHolder file(album::openRegularFile(site->albumPath(), album::AlbumAccess::readOnly).album);
        const platform::FileHolder output(platform::fileServices().openFolder(site->outputFolder()));
        if (!file.isOpen() || !output.isOpen())
            return std::string("the album or the output folder cannot be opened");
        result = album::salvagePhotos(file.get(), output.get(),
                                      [&](const album::SalvageFind& find) { finds.push_back(find); });
    }
    // This is the fault of the search as a whole. Faults of single photos are in their finds and
    // do not fail the check by themselves.
    if (result.fault != StoreFault::none)
        return "the search stopped with fault " + std::to_string(static_cast<int>(result.fault));
    const std::size_t recovered = static_cast<std::size_t>(
        std::ranges::count_if(finds, [](const album::SalvageFind& find) { return find.fault == StoreFault::none; }));
    if (result.found != finds.size() || result.recovered != recovered)
        return std::string("the salvage's counts are not those of its reports");
    if (Problem problem = checkOutsideUntouched(*site, albumBytes))
        return problem;
    if (Problem problem = checkFinds(albumBytes, finds))
        return problem;
    return checkOutput(*site, albumBytes, finds);
}

}  // namespace kestrova::fuzz
