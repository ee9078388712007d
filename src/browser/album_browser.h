#pragma once
// The album browser: every photo of one album in the builder's four columns,
// a page of twelve rows at a time, with marks, a status line for the photo
// under the cursor, F3 to see it, and Extract (Alt+E) to write the marked
// photos (or the one under the cursor) into a folder, until Esc or Close.
#include <cstdint>
#include <string>
#include <vector>

#include "album/album_format.h"
#include "kit/form_records.h"
#include "platform/file_services.h"
#include "platform/pc_keys.h"

namespace kestrova::browser {

// Esc, Alt+E, Alt+C, then 0: the keys that end the editing of an element
// for the exit handler; only Alt+E keeps the view open.
extern const int browserExitKeys[4];

inline constexpr int altE = keys::altLetter('E');
// Shows the photo under the cursor.
inline constexpr int previewKey = keys::functionKey(3);

// How a run of the view ended.
enum class BrowseEnding { left, extractionFailed, couldNotStart };

// The view over an open album, its entries in album order (a name stored
// twice is there twice) and the folder extraction writes into. Its routines
// are bound to it while it runs, so it stays where it was made.
class AlbumBrowser {
public:
    AlbumBrowser(platform::FileHandle album, std::vector<album::AlbumEntry> entries, const std::string& albumName,
                 platform::FolderHandle folder);
    AlbumBrowser(const AlbumBrowser&) = delete;
    AlbumBrowser& operator=(const AlbumBrowser&) = delete;

    // Runs the view, with the key hook on F3 installed until it ends: left
    // (by Esc, Alt+C or Close), left after an extraction failed while it ran,
    // or not run at all (no memory for its window, a screen not shown).
    BrowseEnding runAlbumBrowser();

    // The marks, in album order.
    std::vector<std::int16_t> marks() const;
    // Whether the photo was found damaged, by F3 or by an extraction.
    bool isDamaged(std::size_t index) const { return damaged_[index]; }

private:
    int checkBrowserExit(kit::FormElement* elements, int focused, int key);
    int previewKeyHook(int key);
    void gridChanged(int item);
    void extractChosen();
    std::vector<std::size_t> chosenPhotos() const;
    std::string cursorStatus() const;
    void showStatus(std::string text);
    void showPage();

    platform::FileHandle album_;
    std::vector<album::AlbumEntry> entries_;
    std::vector<std::string> names_;
    std::vector<kit::MarkItem> items_;  // one a photo, then the one that ends the grid
    std::vector<bool> damaged_;
    platform::FolderHandle folder_;
    std::string title_;
    kit::MarkGrid grid_;
    std::int32_t photoCount_ = 0;
    std::int32_t albumSize_ = 0;
    std::string page_;
    std::string status_;
    std::size_t cursor_ = 0;
    bool extractionFailed_ = false;
    // The working copy of the element list, pointing at the members above.
    std::vector<kit::FormElement> form_;
};

}  // namespace kestrova::browser
