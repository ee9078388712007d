#pragma once
// The " Photo Album Builder " dialog: the album name, the marks in four photo
// columns and the album's size in kilobytes, until Build, Cancel or Esc.
#include <array>
#include <cstdint>

#include "builder/photo_list.h"
#include "ui/dialog_records.h"

namespace kestrova::builder {

// What the album name field edits: at most 8 characters, upper case.
extern std::array<char, 80> albumName;
// The album size display's number, whole kilobytes rounded up.
extern std::int32_t albumSizeK;
// The working copy of the element list while the dialog runs.
extern ui::FormElement* activeBuilderForm;

// Esc, Alt+B, Alt+C, then 0: the keys that end the dialog.
extern const int builderExitKeys[4];

inline constexpr int recomputeKey = 255;

// Runs the dialog over the columns; the key that ended it (27, -48 or -46).
int runBuilderDialog(PhotoColumns& columns, std::size_t photoCount);

// The row of the size display for n photos: one blank row below the last
// row of photos.
int sizeRow(std::size_t photoCount);

int checkBuilderExit(ui::FormElement* elements, int focused, int key);
int builderKeyHook(int key);
void showAlbumSize(ui::FormElement* elements);

}  // namespace kestrova::builder
