/*
 * Reads back what a build left behind and reports mismatches as test failures. An album is opened
 * through the album reader, and each directory entry is set against the photo file of the same
 * name in a folder. For the screens, frames are first turned into rows of text, which are then
 * searched for the progress window's sentence. The photo named on one screen is compared with that
 * of the screen before, so the screens must be given in the order shown.
 */
#include "build_checks.h"

#include <gtest/gtest.h>

#include "album/album_reader.h"
#include "platform/headless/headless_terminal.h"
#include "support/store_calls.h"
#include "support/album_bytes.h"
#include "support/scratch_dir.h"

namespace kestrova::testing {
namespace {

constexpr const char* progressStart = "Adding photo '";

std::size_t occurrences(const std::string& row, const std::string& text)
{
    std::size_t count = 0;
    for (std::size_t at = row.find(text); at != std::string::npos; at = row.find(text, at + 1))
        ++count;
    return count;
}

// The photo named in the progress window on this screen, "" for none.
std::string progressOn(const ScreenRows& screen, const std::string& album, std::size_t index)
{
    std::string photo;
    std::size_t windows = 0;
    bool errorBox = false;
    for (const std::string& row : screen) {
        windows += occurrences(row, progressStart);
        errorBox = errorBox || row.find(" Error! ") != std::string::npos;
        const std::size_t at = row.find(progressStart);
        if (at == std::string::npos)
            continue;
        const std::size_t from = at + std::string(progressStart).size();
        // The album's name is part of the match, so a window for another album fails here, as does
        // a sentence cut off at the edge of the row.
        const std::string tail = "' to album '" + album + "'!";
        const std::size_t end = row.find(tail, from);
        EXPECT_NE(end, std::string::npos) << "screen " << index << ": " << row;
        if (end != std::string::npos)
            photo = row.substr(from, end - from);
    }
    EXPECT_LE(windows, 1u) << "screen " << index << " shows more than one progress window";
    EXPECT_FALSE(errorBox && windows > 0) << "screen " << index << " shows an error box over a progress window";
    return photo;
}

}  // namespace

void expectAlbumHolds(const std::string& albumPath, const std::string& folder, const std::vector<std::string>& photos)
{
    // The handle is taken out of its owner here, so closeAlbum below has to close it.
    const platform::FileHandle album = album::openAlbum(albumPath, album::AlbumAccess::readOnly).album.release();
    ASSERT_GE(album, 0) << albumPath;
    std::uint16_t count = 0;
    const std::optional<album::AlbumDirectory> directory = readDirectory(album, count);
    ASSERT_TRUE(directory) << albumPath << ": count " << count;
    std::vector<std::string> stored;
    for (std::size_t index = 0; index < directory->count(); ++index) {
        const album::AlbumEntry entry = directory->entry(index);
        stored.push_back(entry.name());
        const Bytes bytes = readFile(folder + "/" + entry.name());
        EXPECT_EQ(entry.dataSize, static_cast<std::int32_t>(bytes.size())) << entry.name();
        EXPECT_EQ(entry.checksum, plainSum(bytes)) << entry.name();
        EXPECT_EQ((album::verifyPhoto(album, entry) == album::StoreFault::none ? 1 : -1), 1) << entry.name();
    }
    album::closeAlbum(album);
    // Compared last and as a whole, so a photo missing, added twice or out of order fails even
    // when each entry matched its file.
    EXPECT_EQ(stored, photos) << albumPath;
}

std::vector<std::string> temporaryFiles(const std::vector<std::string>& names)
{
    std::vector<std::string> temporary;
    for (const std::string& name : names) {
        // Asking rfind to start at 0 makes this a test of the beginning of the name only.
        if (name.rfind(".kestrova-", 0) == 0)
            temporary.push_back(name);
    }
    return temporary;
}

ScreenRows rowsOf(const platform::ScreenFrame& frame)
{
    ScreenRows rows;
    for (int row = 0; row < frame.rows; ++row)
        rows.push_back(platform::rowText(frame, row));
    return rows;
}

std::vector<std::string> progressWindowsShown(const std::vector<ScreenRows>& screens, const std::string& album)
{
    std::vector<std::string> shown;
    std::string previous;
    for (std::size_t index = 0; index < screens.size(); ++index) {
        // Closing a window puts the screen under it back at once; the terminal
        // shows that with the next frame, the one that shows the next window.
        const std::string photo = progressOn(screens[index], album, index);
        // A window that stays up over several frames counts once. Frames showing A, A, B, none, B
        // give A, B, B, because the empty frame resets previous.
        if (!photo.empty() && photo != previous)
            shown.push_back(photo);
        previous = photo;
    }
    return shown;
}

}  // namespace kestrova::testing
