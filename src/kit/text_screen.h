#pragma once
// The text screen: rows x columns cells of a CP437 character and a text
// attribute, and the text cursor.
#include <span>
#include <vector>

#include "platform/terminal.h"

namespace kestrova::kit {

enum class CursorShape { normal, block };

// While hidden, moves are only recorded; showing puts it at the recorded place.
struct TextCursor {
    int row = 0;
    int column = 0;
    bool shown = false;
    CursorShape shape = CursorShape::normal;
    bool operator==(const TextCursor&) const = default;
};

class TextScreen {
public:
    // Blank cells (spaces, light grey on black), cursor home.
    void reset(int rows, int columns);

    int rows() const { return frame_.rows; }
    int columns() const { return frame_.columns; }
    bool contains(int row, int column) const
    {
        return row >= 0 && row < frame_.rows && column >= 0 && column < frame_.columns;
    }

    platform::ScreenCell at(int row, int column) const;
    // Cells outside the screen are left alone.
    void put(int row, int column, platform::ScreenCell cell);
    // count cells of one row from column, as far as they lie on the screen,
    // set to cell.
    void fill(int row, int column, int count, platform::ScreenCell cell);
    // count cells of one row from column, cut to the screen (empty off it).
    std::span<platform::ScreenCell> cells(int row, int column, int count);
    std::span<const platform::ScreenCell> cells(int row, int column, int count) const;

    TextCursor& cursor() { return cursor_; }
    const TextCursor& cursor() const { return cursor_; }

    // The cells and the cursor as the terminal takes them; valid until the next change.
    const platform::ScreenFrame& frame() const;

private:
    // Where such a run of cells starts in the frame, and its length.
    struct Run {
        std::size_t start = 0;
        std::size_t size = 0;
    };
    Run runOf(int row, int column, int count) const;

    TextCursor cursor_;
    // The cells live in the frame itself, so that showing the screen copies nothing.
    mutable platform::ScreenFrame frame_{0, 0, {}, {}};
};

}  // namespace kestrova::kit
