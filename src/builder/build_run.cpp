/*
 * Gathers the marked photos and appends them one by one to a draft, which becomes the album only
 * in the final step. Each failure shows an error box and returns 0, and the checks are ordered so
 * that no draft is started when nothing is marked.
 */
#include "builder/build_run.h"

#include "album/album_draft.h"
#include "kit/colours.h"
#include "kit/message_window.h"
#include "ui/message_boxes.h"

namespace kestrova::builder {

// Walks across the columns before going down, so the first slot without text ends the whole list.
// The pointers returned are the slots' own, so they are good only as long as those texts are.
std::vector<const char*> selectedPhotos(const PhotoColumns& columns)
{
    std::vector<const char*> selected;
    for (std::size_t row = 0; row + 1 < slotsPerColumn; ++row) {
        for (const PhotoColumn& column : columns) {
            if (!column[row].text)
                return selected;
            if (column[row].mark == 1)
                selected.push_back(column[row].text);
        }
    }
    return selected;
}

int runBuild(const std::string& albumFileName, const PhotoColumns& columns)
{
    const std::vector<const char*> photos = selectedPhotos(columns);
    if (photos.empty()) {
        ui::showErrorBox("No photo files selected to build album!");
        return 0;
    }
    // Written under a hidden name beside NAME.ALB and renamed over it only
    // when every photo is in: a failed build leaves an older album as it was.
    album::DraftStart start = album::startAlbumDraft(albumFileName);
    std::optional<album::AlbumDraft>& draft = start.draft;
    if (!draft) {
        ui::showErrorBox("Unable to create album file!");
        return 0;
    }
    for (const char* photo : photos) {
        const kit::WindowHandle progress = kit::openMessageWindow(
            -1, -1, kit::messageWindowColours().text, "Adding photo '%s' to album '%s'!", photo, albumFileName.c_str());
        const album::StoreFault fault = album::appendPhoto(*draft, photo);
        // Closed before the fault is looked at, so that the progress window is gone on both paths
        // and does not stand under the error box.
        kit::closeMessageWindow(progress);
        if (fault != album::StoreFault::none) {
            album::discardAlbumDraft(*draft);
            ui::showErrorBox("Error adding photo '%s' to album file!", photo);
            return 0;
        }
    }
    if (album::finishAlbumDraft(*draft) != album::StoreFault::none) {
        ui::showErrorBox("Unable to create album file!");
        return 0;
    }
    return 1;
}

}  // namespace kestrova::builder
