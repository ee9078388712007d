#pragma once
// The album browser run in this process on a headless terminal, over an
// album written into a scratch folder, extracting into another; its window
// read back from the frames in the window's own rows and columns.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "browser/album_browser.h"
#include "platform/file_services.h"
#include "platform/headless/headless_terminal.h"
#include "support/album_bytes.h"
#include "support/scratch_dir.h"

namespace kestrova::testing {

// The window as one frame shows it, found by its title.
class BrowserView {
public:
    BrowserView(const platform::ScreenFrame& frame, const std::string& title);

    bool shown() const { return top_ >= 0; }
    int top() const { return top_; }
    int left() const { return left_; }
    std::string text(int row, int column, int count) const;
    std::uint8_t attribute(int row, int column) const;
    // The photo row of the page as shown: 74 columns from the first mark box.
    std::string photoRow(int row) const { return text(7 + row, 2, 74); }
    // The status line, trailing spaces dropped.
    std::string status(int row) const;
    // The text cursor in window rows and columns; row -1 when it is hidden.
    std::pair<int, int> cursor() const;

private:
    const platform::ScreenFrame& frame_;
    int top_ = -1;
    int left_ = -1;
};

// Whether any row of the frame holds the text.
bool frameShows(const platform::ScreenFrame& frame, const std::string& text);

// Photos NAME01.GIF and on, of 100 bytes and more, in that order.
std::vector<CraftedPhoto> numberedPhotos(int count, const std::string& stem = "P");

class AlbumBrowserRun {
public:
    explicit AlbumBrowserRun(const Bytes& album, bool mouse = false);

    AlbumBrowserRun& keys(const std::vector<int>& keys);
    // A click on a screen cell.
    AlbumBrowserRun& click(int row, int column);

    // Runs the view over the script; how it ended.
    browser::BrowseEnding run();
    const browser::AlbumBrowser& browser() const { return *browser_; }
    const platform::HeadlessTerminal& terminal() const { return *terminal_; }
    BrowserView viewAtInput(std::size_t index) const
    {
        return BrowserView(terminal_->frameAtInput(index), " TRIP.ALB ");
    }
    const ScratchDir& target() const { return target_; }
    std::size_t beeps() const;

private:
    ScratchDir albumFolder_;
    ScratchDir target_;
    std::unique_ptr<platform::HeadlessTerminal> terminal_;
    platform::FileHolder album_;
    platform::FileHolder folder_;
    std::vector<album::AlbumEntry> entries_;
    std::optional<browser::AlbumBrowser> browser_;
};

}  // namespace kestrova::testing
