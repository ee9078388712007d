#include "builder/builder_dialog.h"

#include <iterator>
#include <optional>
#include <string>
#include <vector>
#include <utility>

#include "kit/dialog_runner.h"
#include "kit/keyboard.h"
#include "kit/screen.h"
#include "ui/message_boxes.h"
#include "ui/photo_preview.h"
#include "ui/size_display.h"

namespace kestrova::builder {

const int builderExitKeys[4] = {keys::esc, keys::altB, keys::altC, kit::endOfKeys};

namespace {

using kit::ElementKind;
using kit::FormElement;

constexpr int albumNameField = 0;
constexpr int firstPhotoColumn = 3;
constexpr int albumSizeDisplay = 9;
constexpr int unitText = 10;
constexpr int firstNoticeLine = 11;
constexpr std::int16_t albumNameWidth = 8;
constexpr std::size_t photoRows = 12;

const kit::ButtonDef buildButton{"Build", 2, 0x70, 0x74, keys::altB};
const kit::ButtonDef cancelButton{"Cancel", 2, 0x70, 0x74, keys::altC};

// The template: no data references, and row 0 for the size row until the
// photo count is known.
const FormElement builderForm[] = {
    {0, 2, 17, "Album filename", ElementKind::textEntry,
     kit::elementFlags::upperCase | kit::elementFlags::fileNameCharacters, albumNameWidth, {}},
    {1, 2, 26, ".ALB", ElementKind::staticText, 0, 0, {}},
    {2, 7, 2, "Photo Images:", ElementKind::staticText, 0, 0, {}},
    {3, 8, 1, nullptr, ElementKind::markList, 0, 0, {}},
    {4, 8, 21, nullptr, ElementKind::markList, 0, 0, {}},
    {5, 8, 40, nullptr, ElementKind::markList, 0, 0, {}},
    {6, 8, 58, nullptr, ElementKind::markList, 0, 0, {}},
    {7, 2, 65, nullptr, ElementKind::button, 0, 0, &buildButton},
    {8, 5, 65, nullptr, ElementKind::button, 0, 0, &cancelButton},
    {9, 0, 17, "Album filesize", ElementKind::numberDisplay,
     kit::elementFlags::displayOnly | kit::elementFlags::decimalNumber, 5, {}},
    {10, 0, 23, "k", ElementKind::staticText, 0, 0, {}},
    // The notice of GIF files left out of the list, left of the Cancel
    // button and just above the photos, on rows no other element uses;
    // disabled, so taking no room, while nothing is left out.
    {11, 5, 2, nullptr, ElementKind::staticText, kit::elementFlags::disabled, 0, {}},
    {12, 6, 2, nullptr, ElementKind::staticText, kit::elementFlags::disabled, 0, {}},
    {kit::endOfForm, 0, 0, nullptr, ElementKind::staticText, 0, 0, {}},
};

// One line for each reason, at most 61 characters beside the Cancel button.
std::vector<std::string> noticeLines(const LeftOut& leftOut)
{
    std::vector<std::string> lines;
    const auto files = [](std::size_t count) {
        return std::to_string(count) + (count == 1 ? " *.GIF file not listed: " : " *.GIF files not listed: ");
    };
    if (leftOut.unstorable > 0)
        lines.push_back(files(leftOut.unstorable) +
                        (leftOut.unstorable == 1 ? "its name does not fit an album" : "their names do not fit an album"));
    if (leftOut.beyondList > 0)
        lines.push_back(files(leftOut.beyondList) + "the list holds " + std::to_string(maxPhotos));
    return lines;
}

}  // namespace

// Photo rows start at row 8, and (n + 3) / 4 rounds their number up. 5 photos take rows 8 and 9,
// row 10 stays blank and the size stands on row 11.
int sizeRow(std::size_t photoCount) { return static_cast<int>(9 + (photoCount + 3) / 4); }

BuilderDialog::BuilderDialog(PhotoList photos, LeftOut leftOut)
    : photos_(std::move(photos)), form_(std::begin(builderForm), std::end(builderForm))
{
    // The lines stand at the bottom of the notice's rows, next to the photos.
    const std::vector<std::string> lines = noticeLines(leftOut);
    for (std::size_t line = 0; line < lines.size(); ++line) {
        const std::size_t at = notice_.size() - lines.size() + line;
        notice_[at] = lines[line];
        FormElement& element = form_[firstNoticeLine + at];
        element.label = notice_[at].c_str();
        element.flags &= static_cast<std::uint16_t>(~kit::elementFlags::disabled);
    }
    fillPhotoColumns(photos_, columns_);
    form_[albumNameField].data = albumName_.data();
    for (std::size_t column = 0; column < photoColumnCount; ++column)
        form_[firstPhotoColumn + column].data = columns_[column].data();
    form_[albumSizeDisplay].data = &albumSizeK_;

    const auto row = static_cast<std::int16_t>(sizeRow(photos_.size()));
    form_[albumSizeDisplay].row = row;
    form_[unitText].row = row;
    for (std::size_t column = photos_.size(); column < photoColumnCount; ++column)
        form_[firstPhotoColumn + column].flags |= kit::elementFlags::disabled;
}

// The header and every marked photo, row by row up to the slot after the
// last photo. Summed in 64 bits: 48 photos near 2 GiB each would overflow 32.
std::int64_t BuilderDialog::albumBytes() const
{
    std::int64_t total = 128;
    for (std::size_t row = 0; row < photoRows; ++row) {
        for (std::size_t column = 0; column < photoColumnCount; ++column) {
            const PhotoSlot& slot = columns_[column][row];
            if (!slot.text)
                return total;
            // The index undoes the dealing of fillPhotoColumns: row 2, column 1 is photo 9.
            if (slot.mark == 1)
                total += photos_[row * photoColumnCount + column].size;
        }
    }
    return total;
}

void BuilderDialog::showAlbumSize()
{
    const ui::ShownSize shown = ui::shownSize(albumBytes());
    kit::saveCursor();
    albumSizeK_ = shown.number;
    form_[unitText].label = shown.unit;
    kit::redrawElement(form_.data(), albumSizeDisplay);
    kit::redrawElement(form_.data(), unitText);
    kit::restoreCursor();
}

// Brings the size up to date, then turns down Alt+B without an album name by answering with the
// name field's index. Other keys, and Alt+B with a name, are left to the general guard, so Esc and
// Cancel need no name.
int BuilderDialog::checkBuilderExit(FormElement* elements, int focused, int key)
{
    showAlbumSize();
    if (key == keys::altB && albumName_[0] == '\0') {
        ui::showErrorBox("An ALBUM filename must be specified before a BUILDING!");
        return albumNameField;
    }
    return ui::abandonChangesGuard(elements, focused, key);
}

// Serves two keys: Space is passed on with 0 after the recompute key is queued behind it, and the
// recompute key is used up with 1 once the size is redrawn.
int BuilderDialog::builderKeyHook(int key)
{
    if (key == recomputeKey) {
        showAlbumSize();
        return 1;
    }
    // Space reaches the focused column first; the size follows its new mark.
    kit::queueKey(recomputeKey);
    return 0;
}

// Away from the photo columns the key goes on, and beeps as any key does
// that nothing there uses.
int BuilderDialog::previewKeyHook(int)
{
    const kit::FocusedItem focused = kit::focusedItem(form_.data());
    const int column = focused.element - firstPhotoColumn;
    if (column < 0 || column >= static_cast<int>(photoColumnCount))
        return 0;
    const PhotoSlot& slot = columns_[static_cast<std::size_t>(column)][static_cast<std::size_t>(focused.item)];
    if (!slot.text)
        return 0;
    ui::previewPhotoFile(slot.text);
    return 1;
}

int BuilderDialog::runBuilderDialog()
{
    albumName_.fill('\0');
    albumSizeK_ = 1;
    const kit::KeyHook hook = kit::KeyHook::calling<&BuilderDialog::builderKeyHook>(*this);
    kit::setKeyHook(keys::space, hook);
    kit::setKeyHook(recomputeKey, hook);
    kit::setKeyHook(previewKey, kit::KeyHook::calling<&BuilderDialog::previewKeyHook>(*this));
    const std::optional<int> ended =
        kit::runDialog(-1, -1, form_.data(), albumNameField, builderExitKeys, nullptr, " Photo Album Builder ",
                       kit::ExitHandler::calling<&BuilderDialog::checkBuilderExit>(*this));
    kit::setKeyHook(keys::space, nullptr);
    kit::setKeyHook(recomputeKey, nullptr);
    kit::setKeyHook(previewKey, nullptr);
    // A dialog that could not start ends as Esc would: nothing is built.
    return ended ? builderExitKeys[*ended] : keys::esc;
}

}  // namespace kestrova::builder
