/*
 * Runs a dialog over a working copy of a form template whose elements point into the browser's own
 * members, so a change on screen is made by changing a member and redrawing its element. Cursor
 * moves arrive through gridChanged, F3 through the key hook, and Alt+E through the exit handler.
 * An index means the same photo in the entries, names, items and damage flags, and these lists
 * keep their length and order once the constructor is done.
 */
#include "browser/album_browser.h"

#include <algorithm>
#include <iterator>

#include "album/album_reader.h"
#include "browser/photo_status.h"
#include "browser/stored_photo_preview.h"
#include "kit/dialog_runner.h"
#include "kit/keyboard.h"
#include "ui/extraction_progress.h"
#include "ui/size_display.h"

namespace kestrova::browser {

const int browserExitKeys[4] = {keys::esc, altE, keys::altC, kit::endOfKeys};

namespace {

using kit::ElementKind;
using kit::FormElement;
namespace elementFlags = kit::elementFlags;

// These are positions in browserForm and index form_ directly, so they have to change together
// with the order of the template's rows.
constexpr int photoCountDisplay = 0;
constexpr int albumSizeDisplay = 1;
constexpr int unitText = 2;
constexpr int pageText = 4;
constexpr int photoGrid = 5;
constexpr int statusLine = 8;

// The builder's photo columns, from the first one's column 1.
constexpr std::int16_t columnStarts[] = {0, 20, 39, 57};
constexpr std::int16_t pageRows = 12;
constexpr std::int16_t firstPhotoRow = 7;
constexpr std::size_t pagePhotos = std::size(columnStarts) * pageRows;
constexpr std::size_t pageTextWidth = 30;

const kit::ButtonDef extractButton{"Extract", 2, 0x70, 0x74, altE};
const kit::ButtonDef closeButton{"Close", 2, 0x70, 0x74, keys::altC};

constexpr std::uint16_t shownNumber = elementFlags::displayOnly | elementFlags::decimalNumber;

// The template: no data references, and row 0 for the status line until
// the photo count is known. The grid first, so that it has the focus first.
const FormElement browserForm[] = {
    {0, 2, 17, "Album photos", ElementKind::numberDisplay, shownNumber, 5, {}},
    {1, 3, 17, "Album filesize", ElementKind::numberDisplay, shownNumber, 5, {}},
    {2, 3, 23, "k", ElementKind::staticText, 0, 0, {}},
    {3, 6, 2, "Photo Images:", ElementKind::staticText, 0, 0, {}},
    {4, 6, 16, nullptr, ElementKind::staticText, 0, 0, {}},
    {5, firstPhotoRow, 1, nullptr, ElementKind::markGrid, 0, 0, {}},
    {6, 2, 65, nullptr, ElementKind::button, 0, 0, &extractButton},
    {7, 4, 65, nullptr, ElementKind::button, 0, 0, &closeButton},
    {8, 0, 2, nullptr, ElementKind::staticText, 0, 0, {}},
    {kit::endOfForm, 0, 0, nullptr, ElementKind::staticText, 0, 0, {}},
};

// One blank row under the photo rows a page shows.
std::int16_t statusRow(std::size_t photoCount)
{
    // The division rounds up: 5 photos need (5 + 3) / 4 = 2 rows, which puts the status line on
    // row 7 + 2 + 1 = 10. The clamp gives an empty album one row, and holds 48 photos or more at
    // 12 rows, so at row 20.
    const std::size_t rows = std::clamp<std::size_t>((photoCount + 3) / 4, 1, pageRows);
    return static_cast<std::int16_t>(firstPhotoRow + rows + 1);
}

// A photo that failed for what the album holds, not for where it goes.
bool isDamage(album::StoreFault fault)
{
    return fault == album::StoreFault::checksumMismatch || fault == album::StoreFault::entryMismatch ||
           fault == album::StoreFault::cutShort || fault == album::StoreFault::readFailed;
}

std::int64_t fileSize(platform::FileHandle album)
{
    // A file whose status cannot be had counts as 0 bytes, and the view is built all the same.
    const std::optional<platform::FileStatus> status = platform::fileServices().statusOf(album);
    return status ? status->size : 0;
}

}  // namespace

AlbumBrowser::AlbumBrowser(platform::FileHandle album, std::vector<album::AlbumEntry> entries,
                           const std::string& albumName, platform::FolderHandle folder)
    : album_(album), entries_(std::move(entries)), damaged_(entries_.size(), false), folder_(folder),
      title_(" " + albumName + " "), form_(std::begin(browserForm), std::end(browserForm))
{
    for (const album::AlbumEntry& entry : entries_)
        names_.push_back(entry.name());
    // A second loop, because the items keep pointers into names_: taken while names_ was still
    // growing, they would dangle as soon as it moved its strings.
    for (const std::string& name : names_)
        items_.push_back({0, name.c_str()});
    // The end item goes in before data() is taken below, since growing items_ afterwards could
    // leave the grid with a stale pointer.
    items_.push_back({});
    grid_.items = items_.data();
    grid_.columnStarts = columnStarts;
    grid_.pageRows = pageRows;
    grid_.changed = kit::BoundRoutine<void(int)>::calling<&AlbumBrowser::gridChanged>(*this);

    photoCount_ = static_cast<std::int32_t>(entries_.size());
    const ui::ShownSize size = ui::shownSize(fileSize(album_));
    albumSize_ = size.number;
    form_[photoCountDisplay].data = &photoCount_;
    form_[albumSizeDisplay].data = &albumSize_;
    form_[unitText].label = size.unit;
    form_[photoGrid].data = &grid_;
    form_[statusLine].row = statusRow(entries_.size());
    showPage();
    showStatus(cursorStatus());
}

std::vector<std::int16_t> AlbumBrowser::marks() const
{
    std::vector<std::int16_t> marks;
    // Bounded by entries_, not items_, which is one longer for its end item.
    for (std::size_t index = 0; index < entries_.size(); ++index)
        marks.push_back(items_[index].mark);
    return marks;
}

std::string AlbumBrowser::cursorStatus() const
{
    if (entries_.empty())
        return emptyAlbumStatus();
    const auto marked =
        std::count_if(items_.begin(), items_.end(), [](const kit::MarkItem& item) { return item.mark == 1; });
    return photoStatus(entries_[cursor_], damaged_[cursor_], static_cast<std::size_t>(marked));
}

void AlbumBrowser::showStatus(std::string text)
{
    status_ = std::move(text);
    // Set anew with each text, because the move above can put the characters at another address
    // and the form holds only the pointer.
    form_[statusLine].label = status_.c_str();
    kit::redrawElement(form_.data(), statusLine);
}

// Which photos the page shows, once there is more than one page; padded so
// that a shorter text covers a longer one.
void AlbumBrowser::showPage()
{
    page_.clear();
    if (entries_.size() > pagePhotos) {
        // The integer division finds the page's first photo: with the cursor at index 50, 50 / 48
        // * 48 is 48, and for 60 photos the text reads "49 to 60 of 60".
        const std::size_t first = cursor_ / pagePhotos * pagePhotos;
        page_ = std::to_string(first + 1) + " to " + std::to_string(std::min(first + pagePhotos, entries_.size())) +
                " of " + std::to_string(entries_.size());
    }
    page_.resize(pageTextWidth, ' ');
    form_[pageText].label = page_.c_str();
    kit::redrawElement(form_.data(), pageText);
}

void AlbumBrowser::gridChanged(int item)
{
    // Set first, as the page text and the status line are both worked out from it.
    cursor_ = static_cast<std::size_t>(item);
    showPage();
    showStatus(cursorStatus());
}

// The marked photos in album order, or the one under the cursor.
std::vector<std::size_t> AlbumBrowser::chosenPhotos() const
{
    std::vector<std::size_t> chosen;
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        if (items_[index].mark == 1)
            chosen.push_back(index);
    }
    // The second test matters for an empty album, where cursor_ is 0 but there is no entry 0 to
    // choose.
    if (chosen.empty() && !entries_.empty())
        chosen.push_back(cursor_);
    return chosen;
}

// Each photo written loses its mark; those after a failure keep theirs, so
// that Extract can be pressed again once the cause is mended.
void AlbumBrowser::extractChosen()
{
    const std::vector<std::size_t> chosen = chosenPhotos();
    if (chosen.empty()) {
        kit::errorBeep();
        return;
    }
    std::vector<std::string> names;
    for (std::size_t index : chosen)
        names.push_back(names_[index]);
    album::StoreFault fault = album::StoreFault::none;
    // Here "at" counts within the chosen photos, not within the album: with indices 2 and 5
    // chosen, at 1 extracts entries_[5]. The fault is kept outside the lambda because the caller
    // gets back only the number written. The code below relies on the run stopping at the first
    // false.
    const std::size_t written = ui::extractShowingProgress(names, [&](std::size_t at) {
        fault = album::extractPhoto(album_, entries_[chosen[at]], folder_);
        return fault == album::StoreFault::none;
    });
    for (std::size_t at = 0; at < written; ++at)
        items_[chosen[at]].mark = 0;
    if (written < chosen.size()) {
        // Stays set while the view runs, even if a later Extract succeeds, so that the ending
        // still tells of the failure.
        extractionFailed_ = true;
        // The count written is also the position of the photo that failed: with three chosen and
        // one written, it is chosen[1]. A fault that is not damage leaves the flag as it was, so
        // damage found earlier is not forgotten.
        damaged_[chosen[written]] = damaged_[chosen[written]] || isDamage(fault);
    }
    // The marks were changed behind the grid's back, so it has to be drawn again.
    kit::redrawElement(form_.data(), photoGrid);
    showStatus(extractionStatus(written, chosen.size()));
}

int AlbumBrowser::checkBrowserExit(FormElement*, int, int key)
{
    if (key != altE)
        return kit::letKeyAct;
    // The extraction runs inside the exit handler, and dropping the key afterwards keeps the
    // dialog going with its cursor and remaining marks.
    extractChosen();
    return kit::dropKey;
}

// With no photo there is nothing to show: the key goes on, and beeps.
int AlbumBrowser::previewKeyHook(int)
{
    if (entries_.empty())
        return 0;
    if (!previewStoredPhoto(album_, entries_[cursor_])) {
        damaged_[cursor_] = true;
        showStatus(cursorStatus());
    }
    // The key counts as used even when the preview failed, since the error box has already
    // answered it.
    return 1;
}

BrowseEnding AlbumBrowser::runAlbumBrowser()
{
    kit::setKeyHook(previewKey, kit::KeyHook::calling<&AlbumBrowser::previewKeyHook>(*this));
    const std::optional<int> exitKey =
        kit::runDialog(-1, -1, form_.data(), photoGrid, browserExitKeys, nullptr, title_.c_str(),
                       kit::ExitHandler::calling<&AlbumBrowser::checkBrowserExit>(*this));
    // The hook is bound to this object, so it is taken out before returning on every path; left in
    // place, a later F3 could call into a browser that no longer exists.
    kit::setKeyHook(previewKey, nullptr);
    if (!exitKey)
        return BrowseEnding::couldNotStart;
    return extractionFailed_ ? BrowseEnding::extractionFailed : BrowseEnding::left;
}

}  // namespace kestrova::browser
