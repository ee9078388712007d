#pragma once
// The " Photo Album Builder " dialog: the album name, the marks in four photo
// columns and the album's size in kilobytes, until Build, Cancel or Esc.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "builder/photo_list.h"
#include "platform/pc_keys.h"
#include "kit/form_records.h"

namespace kestrova::builder {

// Esc, Alt+B, Alt+C, then 0: the keys that end the dialog.
extern const int builderExitKeys[4];

inline constexpr int recomputeKey = 255;
// Shows the photo under the cursor of the focused photo column.
inline constexpr int previewKey = keys::functionKey(3);

// The row of the size display for n photos: one blank row below the last
// row of photos.
int sizeRow(std::size_t photoCount);

// The dialog over one photo list, with all it edits: the album name, the
// marks in the columns and the size shown. Its routines are bound to it
// while it runs, so it stays where it was made.
class BuilderDialog {
public:
    // With a notice of the GIF files the list left out, where there are any.
    explicit BuilderDialog(PhotoList photos, LeftOut leftOut = {});
    BuilderDialog(const BuilderDialog&) = delete;
    BuilderDialog& operator=(const BuilderDialog&) = delete;

    // Runs the dialog from an empty name, with the key hooks on Space, 255
    // and F3 installed until it ends; the key that ended it (27, -48 or -46).
    // The marks are where the last run left them.
    int runBuilderDialog();

    const PhotoList& photos() const { return photos_; }
    const PhotoColumns& columns() const { return columns_; }
    // What the album name field holds: at most 8 characters, upper case.
    const char* albumName() const { return albumName_.data(); }
    // The album size display's number, whole kilobytes rounded up.
    std::int32_t albumSizeK() const { return albumSizeK_; }

private:
    int checkBuilderExit(kit::FormElement* elements, int focused, int key);
    int builderKeyHook(int key);
    int previewKeyHook(int key);
    void showAlbumSize();
    std::int64_t albumBytes() const;

    PhotoList photos_;
    PhotoColumns columns_{};
    std::array<char, 80> albumName_{};
    std::int32_t albumSizeK_ = 1;
    std::array<std::string, 2> notice_;
    // The working copy of the element list, pointing at the members above.
    std::vector<kit::FormElement> form_;
};

}  // namespace kestrova::builder
