// The text entry: a one-line field edited in place, in overwrite mode first.
#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "kit/element_kinds.h"
#include "kit/keyboard.h"
#include "kit/kit_state.h"
#include "platform/ascii_text.h"
#include "platform/cp437.h"

namespace kestrova::kit::detail {
namespace {

// Besides letters and digits, the characters a PC file name may hold.
constexpr std::string_view fileNamePunctuation = "!#$%&'()-.@^_{}~`";

constexpr int lastCharacterCode = 254;  // 255 is no character

// The caller's buffer is edited in place and needs width + 1 bytes, because a full field has its
// terminator at index width.
char* textOf(const FormElement& element) { return dataOf<char*>(element); }

bool isCharacterKey(int key) { return key >= ' ' && key <= lastCharacterCode && key != 127; }

// The filter works only when the masked class is exactly the file-name one; a space is then
// refused, as it is not in the punctuation list.
bool allowed(const FormElement& element, int key)
{
    if ((element.flags & elementFlags::characterClassMask) != elementFlags::fileNameCharacters)
        return true;
    return platform::isAsciiLetter(key) || platform::isAsciiDigit(key) ||
           fileNamePunctuation.find(static_cast<char>(key)) != std::string_view::npos;
}

// The text as the field holds it: at most `width` characters.
int lengthOf(const FormElement& element)
{
    const char* text = textOf(element);
    // The search stops at width, so a text with no terminator inside the field counts as full:
    // with width 8, "REPORT" gives 6 and eight or more characters give 8. A negative width counts
    // as 0.
    return static_cast<int>(std::find(text, text + std::max<int>(element.width, 0), '\0') - text);
}

void setLength(const FormElement& element, int length) { textOf(element)[length] = '\0'; }

// Returns false, with the text untouched, when there is no room. Inserting X at position 1 of
// "ABCD" moves three characters up and gives "AXBCD"; overwriting there gives "AXCD".
bool typeCharacter(const FormElement& element, TextEditing& editing, char typed)
{
    char* text = textOf(element);
    const int length = lengthOf(element);
    if (element.flags & elementFlags::upperCase)
        typed = platform::upperAscii(typed);
    if (editing.inserting) {
        // A full field refuses an insertion even with the cursor in mid-text, while overwriting
        // still works there.
        if (length >= element.width)
            return false;
        std::memmove(text + editing.position + 1, text + editing.position, static_cast<std::size_t>(length - editing.position));
        // The move above leaves the terminator behind, so it is written anew one place further on.
        setLength(element, length + 1);
    } else {
        if (editing.position >= element.width)
            return false;
        // At the end of the text the typed character lands on the terminator, so a new one goes in
        // behind it first. Further left the length stays as it is.
        if (editing.position == length)
            setLength(element, length + 1);
    }
    text[editing.position++] = typed;
    return true;
}

// Closes the gap over one character: position 1 of "ABCD" moves two characters down and ends the
// text at 3, "ACD". At the end of the text it does nothing, which makes Delete harmless there.
void eraseAt(const FormElement& element, int position)
{
    char* text = textOf(element);
    const int length = lengthOf(element);
    if (position < 0 || position >= length)
        return;
    std::memmove(text + position, text + position + 1, static_cast<std::size_t>(length - position - 1));
    setLength(element, length - 1);
}

// Blanks are skipped before the word, so from the end of "ONE TWO " the position goes from 8 to 7,
// then to 4, the T.
int wordLeft(const char* text, int position)
{
    while (position > 0 && text[position - 1] == ' ')
        --position;
    while (position > 0 && text[position - 1] != ' ')
        --position;
    return position;
}

// Goes to the start of the next word, or to length if none follows: in "ONE TWO" position 1 runs
// to 3, then to 4.
int wordRight(const char* text, int position, int length)
{
    while (position < length && text[position] != ' ')
        ++position;
    while (position < length && text[position] == ' ')
        ++position;
    return position;
}

// Line editing; false for a key that is not an editing key.
bool editLine(const FormElement& element, TextEditing& editing, int key)
{
    // An editing key gives true even when it changes nothing, such as Left at position 0, so it
    // counts as taken. Each case keeps the position between 0 and the text's length.
    const char* text = textOf(element);
    const int length = lengthOf(element);
    switch (key) {
    case keys::left:
        editing.position = std::max(editing.position - 1, 0);
        return true;
    case keys::right:
        editing.position = std::min(editing.position + 1, length);
        return true;
    case keys::home:
        editing.position = 0;
        return true;
    case keys::end:
        editing.position = length;
        return true;
    case keys::backspace:
        if (editing.position > 0)
            eraseAt(element, --editing.position);
        return true;
    case keys::del:
        eraseAt(element, editing.position);
        return true;
    case keys::ctrlLeft:
        editing.position = wordLeft(text, editing.position);
        return true;
    case keys::ctrlRight:
        editing.position = wordRight(text, editing.position, length);
        return true;
    case keys::ctrlEnd:
        // Ends the text at the cursor, dropping everything from there on.
        setLength(element, editing.position);
        return true;
    case keys::insert:
        editing.inserting = !editing.inserting;
        return true;
    default:
        return false;
    }
}

bool hasText(const FormElement& element) { return textOf(element) != nullptr; }

void drawTextEntry(const DialogRun& run, int index)
{
    const FormElement& element = run.elements[index];
    drawCaption(run, element);
    const std::uint8_t colour = run.colours[index == run.focused ? dialogEntry::focus : dialogEntry::field];
    const char* text = textOf(element);
    // Text that is only shown (a box's message, a name in it) is shown as
    // its characters, as many as the field has cells for.
    if (text && (element.flags & elementFlags::displayOnly)) {
        std::vector<std::uint8_t> cells = platform::screenCharacters(text);
        // Cuts a longer text and pads a shorter one, so the whole field is painted and nothing
        // drawn earlier shows through.
        cells.resize(static_cast<std::size_t>(std::max<int>(element.width, 0)), ' ');
        drawCells(run, element.row, element.column + 1, cells, colour);
        return;
    }
    const int length = text ? lengthOf(element) : 0;
    for (int at = 0; at < element.width; ++at) {
        char shown = at < length ? text[at] : ' ';
        // Capitals are made only for the display here; the stored characters stay as they are.
        if (element.flags & elementFlags::upperCase)
            shown = platform::upperAscii(shown);
        drawCell(run, element.row, element.column + 1 + at, static_cast<std::uint8_t>(shown), colour);
    }
}

std::string textEntryHint(const FormElement& element)
{
    return (element.flags & elementFlags::characterClassMask) == elementFlags::fileNameCharacters ? "Enter file name"
                                                                                                 : "Enter text";
}

// Starting afresh matters because the run has one editing state for its entries: a position left
// from a longer text could lie beyond the end of this one.
void beginTextEntry(DialogRun& run) { run.editing = TextEditing{}; }

KeyOutcome textEntryKey(DialogRun& run, int key)
{
    const FormElement& element = run.elements[run.focused];
    TextEditing& editing = run.editing;
    if (isCharacterKey(key)) {
        if (!allowed(element, key) || !typeCharacter(element, editing, static_cast<char>(key)))
            return {KeyUse::refused, key};
        // Refused keys are not counted, but the cursor keys below are.
        ++editing.keysTaken;
        return {KeyUse::taken, key};
    }
    if (!editLine(element, editing, key))
        return {KeyUse::passed, key};
    ++editing.keysTaken;
    return {KeyUse::taken, key};
}

KeyOutcome textEntryClick(DialogRun& run, ScreenPoint point)
{
    const FormElement& element = run.elements[run.focused];
    // From screen to field column, the field starting one column after the element's: a click at
    // 18 with the window at 10 and the element at 5 gives 2. The clamp sends clicks beyond the
    // text to its end.
    const int column = point.column - run.place.left - element.column - 1;
    run.editing.position = std::clamp(column, 0, lengthOf(element));
    return {KeyUse::taken, 0};
}

void endTextEntry(DialogRun& run)
{
    const FormElement& element = run.elements[run.focused];
    int length = lengthOf(element);
    const char* text = textOf(element);
    while (length > 0 && text[length - 1] == ' ')
        --length;
    // Trailing blanks are dropped even if no key was taken; a text of blanks alone becomes empty.
    setLength(element, length);
    // One editing session adds at most one, however many keys it took.
    if (run.editing.keysTaken > 0)
        ++state().changed;
}

// In insert mode the cursor is a block.
FocusCursor textEntryCursor(const DialogRun& run)
{
    const FormElement& element = run.elements[run.focused];
    // In a full field the position can equal width, one past the last cell, so the cursor is held
    // on the last one: width 8, position 8 shows at offset 7.
    return {element.row, element.column + 1 + std::min(run.editing.position, std::max(element.width - 1, 0)),
            run.editing.inserting ? CursorShape::block : CursorShape::normal};
}

}  // namespace

// Drawing copes with a null text, but the editing functions read it unchecked and count on hasData
// having ruled it out.
const ElementMethods textEntryMethods{
    .hasData = hasText,
    .extent = fieldExtent,
    .draw = drawTextEntry,
    .clickArea = fieldClickArea,
    .hint = textEntryHint,
    .cursor = textEntryCursor,
    .beginEditing = beginTextEntry,
    .key = textEntryKey,
    .click = textEntryClick,
    .endEditing = endTextEntry,
};

}  // namespace kestrova::kit::detail
