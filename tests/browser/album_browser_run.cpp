/*
 * Drives the album browser from a script and reads its window back. The constructor writes the
 * album to one scratch folder, opens it read-only and takes its entries; keys and click queue
 * input, and run builds the browser and lets it work through the script. Afterwards the recorded
 * frames and tones are examined, with positions counted from the window's corner.
 */
#include "album_browser_run.h"

#include <cstdio>
#include <cstdlib>

#include "album/album_reader.h"
#include "kit/terminal_link.h"
#include "platform/pc_keys.h"
#include "support/titled_window.h"
#include "ui/screen_setup.h"

namespace kestrova::testing {
namespace {

constexpr int errorBeepHz = 400;

}  // namespace

// Keeps a reference to the frame, not a copy, so the frame must outlive the view.
BrowserView::BrowserView(const platform::ScreenFrame& frame, const std::string& title) : frame_(frame)
{
    const WindowCorner corner = titledWindow(frame, title);
    top_ = corner.top;
    left_ = corner.left;
}

std::string BrowserView::text(int row, int column, int count) const
{
    return platform::cellText(frame_, top_ + row, left_ + column, count);
}

std::uint8_t BrowserView::attribute(int row, int column) const
{
    return platform::attributeAt(frame_, top_ + row, left_ + column);
}

std::string BrowserView::status(int row) const
{
    std::string shown = text(row, 2, 74);
    // On a blank line find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole string is
    // erased.
    shown.erase(shown.find_last_not_of(' ') + 1);
    return shown;
}

std::pair<int, int> BrowserView::cursor() const
{
    if (!frame_.cursor.visible)
        return {-1, -1};
    return {frame_.cursor.row - top_, frame_.cursor.column - left_};
}

bool frameShows(const platform::ScreenFrame& frame, const std::string& text)
{
    for (int row = 0; row < frame.rows; ++row) {
        if (platform::rowText(frame, row).find(text) != std::string::npos)
            return true;
    }
    return false;
}

std::vector<CraftedPhoto> numberedPhotos(int count, const std::string& stem)
{
    std::vector<CraftedPhoto> photos;
    for (int k = 1; k <= count; ++k) {
        char number[16];
        // Two digits are a minimum: 7 gives P07.GIF with 107 bytes, 130 gives P130.GIF with 230.
        std::snprintf(number, sizeof number, "%02d", k);
        photos.push_back(
            {stem + number + ".GIF", randomBytes(100 + static_cast<std::size_t>(k), static_cast<std::uint32_t>(k))});
    }
    return photos;
}

AlbumBrowserRun::AlbumBrowserRun(const Bytes& album, bool mouse)
    : terminal_(std::make_unique<platform::HeadlessTerminal>(platform::TerminalStart::ready, mouse))
{
    writeFile(albumFolder_.file("TRIP.ALB"), album);
    album_ = album::openAlbum(albumFolder_.file("TRIP.ALB"), album::AlbumAccess::readOnly).album;
    folder_ = platform::FileHolder(platform::fileServices().openFolder(target_.path()));
    // If the directory can't be read, entries_ stays empty and the browser is given no photos.
    const album::DirectoryRead read = album::readAlbumDirectory(album_.get());
    if (read.directory)
        entries_ = read.directory->entries();
}

AlbumBrowserRun& AlbumBrowserRun::keys(const std::vector<int>& keys)
{
    for (int key : keys)
        terminal_->pressKey(key);
    return *this;
}

AlbumBrowserRun& AlbumBrowserRun::click(int row, int column)
{
    terminal_->click(row, column);
    return *this;
}

browser::BrowseEnding AlbumBrowserRun::run()
{
    ::unsetenv("VMOUSE");
    kit::useTerminal(*terminal_);
    ui::setupScreen(25);
    // browser_ is empty until this point, so browser() may be called only after run.
    browser_.emplace(album_.get(), entries_, "TRIP.ALB", folder_.get());
    return browser_->runAlbumBrowser();
}

std::size_t AlbumBrowserRun::beeps() const
{
    std::size_t count = 0;
    for (const platform::ToneRecord& tone : terminal_->tones())
        count += tone.frequencyHz == errorBeepHz;
    return count;
}

}  // namespace kestrova::testing
