/*
 * Plays a scripted list of keys and clicks to the album builder dialog inside the test process,
 * then answers questions about what appeared. The script goes into the headless terminal first;
 * run() then points the kit at that terminal, prepares the screen and works the dialog until it
 * ends. Afterwards views read single recorded frames in window coordinates, while marks come from
 * the dialog object and beeps from the terminal's tone record.
 */
#include "builder_dialog_run.h"

#include <cstdlib>

#include "kit/terminal_link.h"
#include "photo_records.h"
#include "support/titled_window.h"
#include "platform/pc_keys.h"
#include "ui/screen_setup.h"

namespace kestrova::testing {
namespace {

constexpr std::uint8_t topRightCorner = 0xBB;
constexpr const char* title = " Photo Album Builder ";
constexpr int errorBeepHz = 400;

// Where the text cursor stands for each element that takes the focus.
constexpr int nameRow = 2;
constexpr int nameFirstColumn = 18;
constexpr int nameLastColumn = 25;
constexpr int firstPhotoRow = 8;
constexpr int markColumns[] = {3, 23, 42, 60};
constexpr int buttonColumn = 67;
constexpr int buildRow = 2;
constexpr int cancelRow = 5;

}  // namespace

// The view keeps a reference to the frame, so the frame must outlive it.
DialogView::DialogView(const platform::ScreenFrame& frame) : frame_(frame)
{
    const WindowCorner corner = titledWindow(frame, title);
    place_ = {corner.top, corner.left};
}

std::string DialogView::text(int row, int column, int count) const
{
    return platform::cellText(frame_, place_.top + row, place_.left + column, count);
}

int DialogView::width() const
{
    const std::string top = platform::rowText(frame_, place_.top);
    // The search starts at the window's own left edge, so a corner further left on the row is not
    // taken. With left at 5 and the corner at 74, the width is 74 - 5 + 1 = 70.
    const std::size_t corner = top.find(static_cast<char>(topRightCorner), static_cast<std::size_t>(place_.left));
    return corner == std::string::npos ? 0 : static_cast<int>(corner) - place_.left + 1;
}

std::string DialogView::albumSize(int sizeRow) const
{
    std::string digits;
    for (char shown : text(sizeRow, 18, 5)) {
        if (shown != ' ')
            digits += shown;
    }
    return digits;
}

std::string DialogView::albumSizeUnit(int sizeRow) const { return text(sizeRow, 23, 1); }

std::string DialogView::focus() const
{
    if (!frame_.cursor.visible || !shown())
        return "?";
    // Screen position to window position: a cursor at window row 10, column 23 gives "c2:2", the
    // third photo of the second column.
    const int row = frame_.cursor.row - place_.top;
    const int column = frame_.cursor.column - place_.left;
    if (row == nameRow && column >= nameFirstColumn && column <= nameLastColumn)
        return "name";
    if (column == buttonColumn && row == buildRow)
        return "build";
    if (column == buttonColumn && row == cancelRow)
        return "cancel";
    for (int index = 0; index < 4; ++index) {
        if (column != markColumns[index] || row < firstPhotoRow || row >= firstPhotoRow + 12)
            continue;
        std::string focus = "c";
        focus += static_cast<char>('1' + index);
        focus += ':';
        return focus + std::to_string(row - firstPhotoRow);
    }
    return "?";
}

bool frameShows(const platform::ScreenFrame& frame, const std::string& text)
{
    for (int row = 0; row < frame.rows; ++row) {
        if (platform::rowText(frame, row).find(text) != std::string::npos)
            return true;
    }
    return false;
}

BuilderDialogRun::BuilderDialogRun(std::vector<std::string> names, std::vector<std::int32_t> sizes, bool mouse)
    : names_(std::move(names)), sizes_(std::move(sizes)), mouse_(mouse),
      terminal_(std::make_unique<platform::HeadlessTerminal>(platform::TerminalStart::ready, mouse))
{
    // Missing sizes become 100 and surplus ones are dropped, leaving one size for each name.
    sizes_.resize(names_.size(), 100);
}

BuilderDialogRun& BuilderDialogRun::keys(std::initializer_list<int> keys)
{
    terminal_->pressKeys(keys);
    return *this;
}

BuilderDialogRun& BuilderDialogRun::keys(const std::vector<int>& keys)
{
    for (int key : keys)
        terminal_->pressKey(key);
    return *this;
}

BuilderDialogRun& BuilderDialogRun::click(int row, int column)
{
    if (!place_.found())
        place_ = placeOnScreen();
    terminal_->click(place_.top + row, place_.left + column);
    return *this;
}

// The window's place comes from a first run that is left at once.
DialogPlace BuilderDialogRun::placeOnScreen()
{
    BuilderDialogRun probe(names_, sizes_, mouse_);
    probe.keys({keys::esc}).run();
    return probe.viewAtInput(0).place();
}

int BuilderDialogRun::run()
{
    ::unsetenv("VMOUSE");
    // Set at each run, because a probe started by click() has pointed the kit at its own terminal.
    kit::useTerminal(*terminal_);
    ui::setupScreen(25);
    dialog_.emplace(photoList(names_, sizes_));
    return dialog_->runBuilderDialog();
}

std::vector<std::int16_t> BuilderDialogRun::marks() const
{
    std::vector<std::int16_t> marks;
    // Photos are dealt across the four columns in turn: k = 5 is column index 1, row index 1.
    // Needs run() first, as dialog_ is empty until then.
    for (std::size_t k = 0; k < names_.size(); ++k)
        marks.push_back(dialog_->columns()[k % 4][k / 4].mark);
    return marks;
}

std::size_t BuilderDialogRun::beeps() const
{
    std::size_t count = 0;
    for (const platform::ToneRecord& tone : terminal_->tones())
        count += tone.frequencyHz == errorBeepHz;
    return count;
}

// Rounds up to whole photo rows: five photos fill rows 8 and 9, row 10 stays blank, and the size
// stands on 9 + 2 = 11.
int BuilderDialogRun::sizeRow() const { return 9 + static_cast<int>((names_.size() + 3) / 4); }

std::vector<std::string> letterNames(std::size_t count)
{
    std::vector<std::string> names;
    for (std::size_t k = 0; k < count; ++k) {
        // Past 26 names each one gets two letters, which keeps the list sorted: k = 27 gives
        // BB.GIF.
        const std::string letters = count <= 26 ? std::string(1, static_cast<char>('A' + k))
                                                : std::string{static_cast<char>('A' + k / 26), static_cast<char>('A' + k % 26)};
        names.push_back(letters + ".GIF");
    }
    return names;
}

}  // namespace kestrova::testing
