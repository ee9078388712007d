#pragma once
// The records a dialog is described by: its elements, the push buttons, and
// the routines the dialog runner calls back. Dialogs are plain data handed to
// runDialog (kit/dialog_runner.h).
#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>

namespace kestrova::kit {

// Which of the kit's element routines runs an element.
enum class ElementKind : std::uint8_t {
    staticText,     // a label with no data; never focused
    textEntry,      // one-line text field of `width` characters
    markList,       // vertical list of "[X]  text" items
    markGrid,       // "[X]  text" items in rows of a few columns, a page of rows at a time
    button,         // one push button drawn from its ButtonDef
    numberDisplay,  // a signed 32-bit number, right-aligned in `width` characters
};

namespace elementFlags {
inline constexpr std::uint16_t disabled = 0x0400;     // not drawn, never focused, takes no room
inline constexpr std::uint16_t displayOnly = 0x4000;  // drawn, never focused
inline constexpr std::uint16_t upperCase = 0x8000;    // text entry: held and shown in upper case
// The low byte selects a text entry's characters or a number display's form.
inline constexpr std::uint16_t characterClassMask = 0x00FF;
inline constexpr std::uint16_t fileNameCharacters = 10;  // text entry: only file-name characters
inline constexpr std::uint16_t decimalNumber = 1;        // number display: decimal
}  // namespace elementFlags

// One item of a mark list; a list ends with an item whose text is null.
struct MarkItem {
    std::int16_t mark = 0;  // 1 marked, 0 not
    const char* text = nullptr;
};

// A push button. Style 2, the only one, is a one-row face of the label's
// length plus two columns with a half-block shadow right of and below it.
struct ButtonDef {
    const char* label = nullptr;
    std::int16_t style = 2;
    std::uint8_t faceColour = 0x70;
    std::uint8_t hotLetterColour = 0x74;  // the label's first capital letter
    int hotkey = 0;                       // what Enter on the focused button gives
};

struct MarkGrid;

// What an element shows or edits: a text buffer (text entry), a number
// (number display), the items (mark list, mark grid) or a button; none for
// static text.
using ElementData = std::variant<std::monostate, char*, std::int32_t*, MarkItem*, const ButtonDef*, MarkGrid*>;

// One element of a dialog. Rows and columns count from the dialog window's
// top-left frame corner. A list ends with an element numbered endOfForm.
struct FormElement {
    std::int16_t number = 0;  // position in the list, from 0
    std::int16_t row = 0;
    std::int16_t column = 0;
    // Static text: the text itself; other kinds: a caption left of the element.
    const char* label = nullptr;
    ElementKind kind = ElementKind::staticText;
    std::uint16_t flags = 0;
    std::int16_t width = 0;  // text entry and number display; 0 otherwise
    ElementData data;
};

inline constexpr std::int16_t endOfForm = -1;

// A routine the kit calls back, bound to the context it works on: a plain
// function and the address handed to it, so that a dialog's routines reach
// the object that runs the dialog without globals and without allocating.
// Whoever installs a bound routine keeps its object alive while it is installed.
template <typename Signature>
class BoundRoutine;

template <typename Result, typename... Arguments>
class BoundRoutine<Result(Arguments...)> {
public:
    constexpr BoundRoutine() = default;
    constexpr BoundRoutine(std::nullptr_t) {}

    // A function that needs no context.
    template <Result (*function)(Arguments...)>
    static constexpr BoundRoutine calling()
    {
        return {[](void*, Arguments... arguments) { return function(arguments...); }, nullptr};
    }

    // A member function, called on object.
    template <auto member, typename Object>
    static constexpr BoundRoutine calling(Object& object)
    {
        return {[](void* context, Arguments... arguments) {
                    return (static_cast<Object*>(context)->*member)(arguments...);
                },
                &object};
    }

    explicit constexpr operator bool() const { return function_ != nullptr; }
    Result operator()(Arguments... arguments) const { return function_(context_, arguments...); }
    friend constexpr bool operator==(const BoundRoutine&, const BoundRoutine&) = default;

private:
    using Function = Result (*)(void* context, Arguments... arguments);
    constexpr BoundRoutine(Function function, void* context) : function_(function), context_(context) {}

    Function function_ = nullptr;
    void* context_ = nullptr;
};

// Exit handler: called with the elements, the focused element's number and
// the key that ended its editing. 0 or more: the key is dropped, the dialog
// redrawn and that element focused; letKeyAct; dropKey.
using ExitHandler = BoundRoutine<int(FormElement* elements, int focused, int key)>;
inline constexpr int letKeyAct = -1;  // a focus key moves the focus, an exit key ends the dialog
inline constexpr int dropKey = -3;    // the key is dropped and the focus stays

// The items of a mark grid and how they stand: item k in column k mod the
// number of columns, row k div it, and `pageRows` rows of them shown at a
// time: the page that holds the cursor. Whoever runs the grid learns of each
// move of its cursor and each mark it sets through `changed`, with the item
// under the cursor, since the cursor is kept while the focus is elsewhere.
struct MarkGrid {
    MarkItem* items = nullptr;                   // ended by an item whose text is null
    std::span<const std::int16_t> columnStarts;  // each column from the element's column
    std::int16_t pageRows = 1;
    BoundRoutine<void(int item)> changed;        // may be null
};

// Key hook: non-zero consumes the key; 0 passes it on to the focused element.
using KeyHook = BoundRoutine<int(int key)>;
// Key translation: receives every key read and gives the code to use instead.
using KeyTranslation = BoundRoutine<int(int key)>;

}  // namespace kestrova::kit
