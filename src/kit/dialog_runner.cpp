/*
 * Runs a dialog over a form's elements: opens its window, lets the focused element edit, and moves
 * the focus until an exit key ends it. An inner loop offers each key to the element and returns
 * only those the element passes on and the key list holds; an outer loop asks the exit handler,
 * then ends the dialog or moves the focus. The run is a local object whose address is shared with
 * the click regions and the stack of running dialogs, so both must let go of it before it ends.
 * That stack lets the redraw and focus queries find a run by its elements.
 */
#include "kit/dialog_runner.h"

#include <algorithm>

#include "kit/colours.h"
#include "kit/dialog_run.h"
#include "kit/element_kinds.h"
#include "kit/keyboard.h"
#include "kit/kit_state.h"
#include "kit/mouse.h"
#include "kit/options.h"
#include "kit/screen.h"
#include "kit/terminal_link.h"
#include "platform/heap.h"

namespace kestrova::kit {
namespace {

using detail::DialogRun;
using detail::KeyOutcome;
using detail::KeyUse;

// Keys that move the focus once the exit handler lets them act.
constexpr int forwardKeys[] = {keys::tab, keys::down, keys::enter};
constexpr int backwardKeys[] = {keys::shiftTab, keys::up};

// The runner's key list: the exit keys, then the focus keys and, with a
// mouse, the click. Held in one block of the kit's heap.
class RunnerKeys {
public:
    static RunnerKeys take(const int* exitKeys)
    {
        // The caller's list ends with 0; a null pointer counts as no exit keys.
        int exitCount = 0;
        while (exitKeys && exitKeys[exitCount] != 0)
            ++exitCount;
        // The 5 stands for the three forward and two backward keys, and the 3 below skips the
        // forward ones: both must change with those lists. Two exit keys and a mouse give 8
        // places: exit keys at 0 and 1, forward at 2 to 4, backward at 5 and 6, the click at 7.
        const int total = exitCount + 5 + (mouseInUse() ? 1 : 0);
        RunnerKeys list(platform::HeapBlock::take(static_cast<std::size_t>(total) * sizeof(int)), exitCount, total);
        if (!list.block_)
            return list;
        int* keys = list.keys();
        std::copy(exitKeys, exitKeys + exitCount, keys);
        std::copy(std::begin(forwardKeys), std::end(forwardKeys), keys + exitCount);
        std::copy(std::begin(backwardKeys), std::end(backwardKeys), keys + exitCount + 3);
        if (mouseInUse())
            keys[total - 1] = keys::mouseClick;
        return list;
    }

    explicit operator bool() const { return static_cast<bool>(block_); }
    bool contains(int key) const { return std::find(keys(), keys() + total_, key) != keys() + total_; }
    // Index in the exit-key list, or -1.
    int exitIndex(int key) const
    {
        // Only the caller's part is searched, so Tab or Enter ends a dialog only where the caller
        // listed it.
        const int* found = std::find(keys(), keys() + exitCount_, key);
        return found == keys() + exitCount_ ? -1 : static_cast<int>(found - keys());
    }

private:
    RunnerKeys(platform::HeapBlock block, int exitCount, int total)
        : block_(std::move(block)), exitCount_(exitCount), total_(total)
    {
    }
    int* keys() const { return reinterpret_cast<int*>(block_.data()); }

    platform::HeapBlock block_;
    int exitCount_;
    int total_;
};

bool isOneOf(int key, const auto& list) { return std::find(std::begin(list), std::end(list), key) != std::end(list); }

int elementCount(const FormElement* elements)
{
    // The form must end with an element numbered endOfForm; nothing else stops the count.
    int count = 0;
    while (elements[count].number != endOfForm)
        ++count;
    return count;
}

// Three rows and columns beyond the farthest enabled element; the hint line
// takes the row above the bottom frame line unless the options drop it.
WindowPlace sizeDialog(const DialogRun& run, int row, int column)
{
    int lastRow = 0;
    int lastColumn = 0;
    for (int index = 0; index < run.count; ++index) {
        if (!detail::enabled(run.elements[index]))
            continue;
        const detail::Extent extent = detail::extentOf(run.elements[index]);
        lastRow = std::max(lastRow, extent.lastRow);
        lastColumn = std::max(lastColumn, extent.lastColumn);
    }
    // Rows count from 0: with a last row of 10 and a hint line there are 14, row 11 left free, the
    // hint on 12 and the frame on 13.
    const int rows = lastRow + (run.hintLine ? 4 : 3);
    const int columns = lastColumn + 4;
    const TextScreen& shown = screen();
    return {row == -1 ? (shown.rows() - rows) / 2 : row, column == -1 ? (shown.columns() - columns) / 2 : column,
            rows, columns};
}

// The element that takes the focus from `start` on, going `step`, or -1.
int focusableFrom(const DialogRun& run, int start, int step)
{
    if (run.count == 0)
        return -1;
    for (int tried = 0; tried < run.count; ++tried) {
        // The remainder of a negative number is negative in C++, hence the second step: of 5
        // elements, -1 becomes 4. Each element is tried once at most.
        const int index = ((start + step * tried) % run.count + run.count) % run.count;
        if (detail::focusable(run.elements[index]))
            return index;
    }
    return -1;
}

void moveFocus(DialogRun& run, int index)
{
    // The focus changes before anything is drawn, so that the old element is drawn again without
    // it.
    const int before = run.focused;
    run.focused = index;
    if (before >= 0)
        detail::drawElement(run, before);
    if (index >= 0)
        detail::drawElement(run, index);
    detail::drawHintLine(run);
}

void addClickRegions(const DialogRun& run)
{
    for (int index = 0; index < run.count; ++index) {
        WindowPlace area;
        if (!detail::clickArea(run.elements[index], area))
            continue;
        // Window coordinates become screen coordinates, with the last row and column included: a
        // window at 5 and an area at 3 of 2 rows give rows 8 to 9.
        addClickRegion({run.place.top + area.top, run.place.left + area.left, run.place.top + area.top + area.rows - 1,
                        run.place.left + area.left + area.columns - 1, &run, index});
    }
}

// The element of this run under the last click, or -1.
int clickedElement(const DialogRun& run)
{
    // Regions of another dialog have another owner and count as no element here.
    const ClickRegion* region = clickRegionAt(lastClick());
    return region && region->owner == &run ? region->element : -1;
}

// Reads keys for the focused element until one of the runner's key list
// ends its editing; that key is returned.
int editFocused(DialogRun& run, const RunnerKeys& keyList, bool replayClick)
{
    detail::beginEditing(run);
    if (run.focused >= 0)
        detail::drawElement(run, run.focused);
    detail::placeFocusCursor(run);
    for (;;) {
        KeyOutcome outcome;
        // The click that brought the focus here is given to the element before any new key is
        // read, so one click both focuses and acts.
        if (replayClick) {
            outcome = detail::takeClick(run, lastClick());
            replayClick = false;
        } else {
            const int key = readKey();
            if (key == keys::leaveUnseen) {
                detail::endEditing(run);
                return key;
            }
            if (key == keys::mouseClick && run.focused >= 0 && clickedElement(run) == run.focused)
                outcome = detail::takeClick(run, lastClick());
            else
                outcome = run.focused >= 0 ? detail::takeKey(run, key) : KeyOutcome{KeyUse::passed, key};
        }
        if (outcome.use == KeyUse::taken) {
            detail::drawElement(run, run.focused);
            detail::placeFocusCursor(run);
        } else if (outcome.use == KeyUse::passed && keyList.contains(outcome.key)) {
            // The outcome's key is tested and returned, not the one read, because the element may
            // have rewritten it.
            detail::endEditing(run);
            return outcome.key;
        } else {
            // Refused keys and passed keys that the list does not hold end here; editing goes on
            // where it was.
            errorBeep();
        }
    }
}

int focusLoop(DialogRun& run, const RunnerKeys& keyList, ExitHandler exitHandler)
{
    bool replayClick = false;
    for (;;) {
        const int key = editFocused(run, keyList, replayClick);
        replayClick = false;
        if (key == keys::leaveUnseen) {
            // As Esc would end it, with nothing asked; a dialog Esc cannot end stays.
            if (const int index = keyList.exitIndex(keys::esc); index >= 0)
                return index;
            continue;
        }
        const int clicked = key == keys::mouseClick ? clickedElement(run) : -1;
        // A click on none of this dialog's elements is dropped before the exit handler hears of
        // it.
        if (key == keys::mouseClick && clicked < 0)
            continue;
        const int verdict = exitHandler ? exitHandler(run.elements, run.focused, key) : letKeyAct;
        if (verdict >= 0) {
            // A verdict of 0 or more names the element to focus, capped at the last; if it cannot
            // take the focus, the next one that can does. All is drawn again, since the handler
            // may have changed the elements.
            run.focused = focusableFrom(run, std::min(verdict, run.count - 1), 1);
            detail::drawDialog(run);
            continue;
        }
        if (verdict != letKeyAct)
            continue;
        // Exit keys come before focus keys, so Enter as an exit key ends the dialog instead of
        // moving on.
        if (const int index = keyList.exitIndex(key); index >= 0)
            return index;
        if (key == keys::mouseClick) {
            moveFocus(run, clicked);
            replayClick = true;
        } else if (run.focused >= 0) {
            const int step = isOneOf(key, backwardKeys) ? -1 : 1;
            // The search starts beside the focused element and reaches that one last, so a lone
            // focusable element keeps the focus.
            moveFocus(run, focusableFrom(run, run.focused + step, step));
        }
    }
}

DialogRun* runningDialog(const FormElement* elements)
{
    std::vector<DialogRun*>& running = detail::state().runningDialogs;
    // Searched from the newest, so that of two runs over the same elements the inner one is found.
    const auto found = std::find_if(running.rbegin(), running.rend(),
                                    [elements](const DialogRun* run) { return run->elements == elements; });
    return found == running.rend() ? nullptr : *found;
}

}  // namespace

std::optional<int> runDialog(int row, int column, FormElement* elements, int firstFocus, const int* exitKeys,
                             const char* bottomText, const char* title, ExitHandler exitHandler)
{
    if (!terminalShown())
        return std::nullopt;
    // Taken before the window is opened, so that a lack of memory leaves the screen untouched.
    const RunnerKeys keyList = RunnerKeys::take(exitKeys);
    if (!keyList)
        return std::nullopt;

    refreshDialogColours();
    DialogRun run;
    run.elements = elements;
    run.count = elementCount(elements);
    run.title = title;
    run.bottomText = bottomText;
    // A copy of its own, which a later refresh of the shared table does not change.
    run.colours = dialogColourTable().active;
    run.hintLine = (options() & option::noHintLine) == 0;
    const DialogColourRow& colours = run.colours;
    run.window = openWindow(sizeDialog(run, row, column),
                            {colours[dialogEntry::text], colours[dialogEntry::title], colours[dialogEntry::focus],
                             colours[dialogEntry::frame]},
                            FrameStyle::twin);
    run.place = windowPlace(run.window);
    run.listCursors.resize(static_cast<std::size_t>(run.count));
    for (int index = 0; index < run.count; ++index)
        run.listCursors[static_cast<std::size_t>(index)] = detail::startingItem(elements[index]);
    // clamp needs an upper bound no lower than 0, so an empty form is kept from it.
    run.focused = run.count > 0 ? focusableFrom(run, std::clamp(firstFocus, 0, run.count - 1), 1) : -1;

    setChangedFlag(0);
    saveCursor();
    addClickRegions(run);
    // Listed before the first drawing and until the loop ends, so that an exit handler can redraw
    // elements and ask for the focus.
    detail::state().runningDialogs.push_back(&run);
    detail::drawDialog(run);

    const int result = focusLoop(run, keyList, exitHandler);

    detail::state().runningDialogs.pop_back();
    removeClickRegions(&run);
    restoreCursor();
    closeWindow(run.window);
    return result;
}

void redrawElement(FormElement* elements, int number)
{
    // Does nothing unless a dialog is running over these elements.
    const DialogRun* run = runningDialog(elements);
    if (run && number >= 0 && number < run->count)
        detail::drawElement(*run, number);
}

FocusedItem focusedItem(const FormElement* elements)
{
    const DialogRun* run = runningDialog(elements);
    if (!run || run->focused < 0)
        return {};
    return {run->focused, run->listCursors[static_cast<std::size_t>(run->focused)]};
}

std::uint16_t changedFlag() { return detail::state().changed; }

void setChangedFlag(std::uint16_t value) { detail::state().changed = value; }

}  // namespace kestrova::kit
