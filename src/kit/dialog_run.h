#pragma once
// One running dialog as the runner and the element routines share it; kit
// code only.
#include <cstdint>
#include <string>
#include <vector>

#include "kit/colours.h"
#include "kit/form_records.h"
#include "kit/mouse.h"
#include "kit/windows.h"

namespace kestrova::kit::detail {

// The text entry being edited: its cursor, mode and how many keys it took.
struct TextEditing {
    int position = 0;
    bool inserting = false;
    int keysTaken = 0;
};

struct DialogRun {
    FormElement* elements = nullptr;
    int count = 0;
    const char* title = nullptr;
    const char* bottomText = nullptr;
    WindowHandle window = baseWindow;
    WindowPlace place;
    DialogColourRow colours{};
    bool hintLine = true;
    int focused = -1;  // -1 while no element can take the focus
    std::vector<int> listCursors;  // per element: where a mark list's cursor stands
    TextEditing editing;
};

// What an element did with a key.
enum class KeyUse {
    taken,    // used; the element is drawn again
    refused,  // not allowed here: error beep
    passed,   // not the element's: the runner's key list decides (key may be rewritten)
};
struct KeyOutcome {
    KeyUse use = KeyUse::passed;
    int key = 0;
};

// The last row and column an element's drawing reaches, in window coordinates.
struct Extent {
    int lastRow = 0;
    int lastColumn = 0;
};

bool enabled(const FormElement& element);
bool focusable(const FormElement& element);
Extent extentOf(const FormElement& element);
// Where clicks on an element land, in window coordinates; false for none.
bool clickArea(const FormElement& element, WindowPlace& area);
std::string hintFor(const FormElement& element);

// Drawing inside the run's window, cut at its frame.
void drawCell(const DialogRun& run, int row, int column, std::uint8_t character, std::uint8_t attribute);
// Text is drawn as its characters (platform/cp437.h), cells as they are.
void drawText(const DialogRun& run, int row, int column, const std::string& text, std::uint8_t attribute);
void drawCells(const DialogRun& run, int row, int column, const std::vector<std::uint8_t>& cells,
               std::uint8_t attribute);
// A caption with its colon standing one column left of the element's column.
void drawCaption(const DialogRun& run, const FormElement& element);

void drawElement(const DialogRun& run, int index);
void drawDialog(const DialogRun& run);
void drawHintLine(const DialogRun& run);
// Puts the text cursor where the focused element shows it, or hides it.
void placeFocusCursor(const DialogRun& run);

void beginEditing(DialogRun& run);
KeyOutcome takeKey(DialogRun& run, int key);
// A click inside the focused element.
KeyOutcome takeClick(DialogRun& run, ScreenPoint point);
void endEditing(DialogRun& run);

}  // namespace kestrova::kit::detail
