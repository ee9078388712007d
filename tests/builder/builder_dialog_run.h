#pragma once
// The builder dialog run in this process on a headless terminal over photos
// that exist only as names and sizes, and its window read back from the
// frames in the dialog's own rows and columns.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "builder/builder_dialog.h"
#include "platform/headless/headless_terminal.h"

namespace kestrova::testing {

// Where the dialog window stands on the screen: its top-left frame corner.
struct DialogPlace {
    int top = -1;
    int left = -1;
    bool found() const { return top >= 0; }
};

// The dialog window as one frame shows it, in window rows and columns.
class DialogView {
public:
    explicit DialogView(const platform::ScreenFrame& frame);

    bool shown() const { return place_.found(); }
    DialogPlace place() const { return place_; }
    // Columns from the left frame line to the right one, both included.
    int width() const;
    std::string text(int row, int column, int count) const;
    // The album size display's number as shown, spaces dropped.
    std::string albumSize(int sizeRow) const;
    // The unit after the size: k, or M past 99,999 k.
    std::string albumSizeUnit(int sizeRow) const;
    // Which element the text cursor stands on: "name", "build", "cancel",
    // "c1:0" (photo column 1, its first photo) ... or "?" elsewhere.
    std::string focus() const;

private:
    const platform::ScreenFrame& frame_;
    DialogPlace place_;
};

// Whether any row of the frame holds the text.
bool frameShows(const platform::ScreenFrame& frame, const std::string& text);

class BuilderDialogRun {
public:
    // Photo k of the sorted list is names[k], of sizes[k] bytes (100 when not given).
    explicit BuilderDialogRun(std::vector<std::string> names, std::vector<std::int32_t> sizes = {},
                              bool mouse = false);

    BuilderDialogRun& keys(std::initializer_list<int> keys);
    BuilderDialogRun& keys(const std::vector<int>& keys);
    // A click on a cell of the dialog window, in window rows and columns.
    BuilderDialogRun& click(int row, int column);

    // Runs the dialog over the script; the key that ended it.
    int run();
    // The dialog that ran, with what it holds now.
    const builder::BuilderDialog& builderDialog() const { return *dialog_; }

    const platform::HeadlessTerminal& terminal() const { return *terminal_; }
    // The dialog as it stood when input number `index` (from 0) was read.
    DialogView viewAtInput(std::size_t index) const { return DialogView(terminal_->frameAtInput(index)); }
    std::vector<std::int16_t> marks() const;  // in list order
    // The error beeps the kit sounded.
    std::size_t beeps() const;
    // The row of the size display: one blank row below the last photo row.
    int sizeRow() const;

private:
    DialogPlace placeOnScreen();

    std::vector<std::string> names_;
    std::vector<std::int32_t> sizes_;
    bool mouse_;
    std::unique_ptr<platform::HeadlessTerminal> terminal_;
    std::optional<builder::BuilderDialog> dialog_;
    DialogPlace place_;
};

// Names that sort as given: "A.GIF", "B.GIF", ...
std::vector<std::string> letterNames(std::size_t count);

}  // namespace kestrova::testing
