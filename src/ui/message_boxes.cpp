/*
 * Turns messages and questions into boxes, and the way a question box ended into an answer code.
 * Both boxes build their element list and hand it to runMessageBox, which looks after the state of
 * the dialog beneath. The guard for unsaved edits asks through askYesNo, whose box runs with
 * yesNoKeyHook as its key translation.
 */
#include "ui/message_boxes.h"

#include <cstdarg>
#include <optional>
#include <string>

#include "kit/dialog_runner.h"
#include "kit/formatted_text.h"
#include "kit/keyboard.h"
#include "platform/ascii_text.h"
#include "platform/cp437.h"
#include "platform/pc_keys.h"
#include "ui/box_records.h"
#include "ui/box_surroundings.h"

namespace kestrova::ui {
namespace {

// A longer message is cut, between characters.
constexpr int longestErrorMessage = 81;

constexpr int errorToneHz = 1000;
constexpr int errorToneTicks = 3;

constexpr int answerYes = 'Y';
constexpr int answerNo = 'N';

}  // namespace

void showErrorBox(const char* format, ...)
{
    kit::tone(errorToneHz, errorToneTicks);
    std::va_list arguments;
    va_start(arguments, format);
    const std::string formatted = kit::formatText(format, arguments);
    va_end(arguments);
    // A string of its own, because the element list wants a writable pointer and the text must
    // stay in place until the box has closed.
    std::string message(platform::cutToWidth(formatted, longestErrorMessage));

    std::array<kit::FormElement, 3> elements = errorBoxElements(message.data());
    runMessageBox(elements.data(), 1, errorBoxExitKeys, " Error! ", nullptr);
}

int askYesNo(int defaultButton, const char* question, const char* title)
{
    std::string shown = question;
    std::array<kit::FormElement, 4> elements = questionBoxElements(shown.data());
    // Element 0 is the question text, so button 0 is element 1 and button 1 is element 2.
    const std::optional<int> result = runMessageBox(elements.data(), defaultButton + 1, questionBoxExitKeys, title,
                                                    kit::KeyTranslation::calling<yesNoKeyHook>());
    // A box that could not be shown answers as Esc would.
    constexpr int answers[] = {keys::esc, answerNo, answerYes};
    // The answers stand in the order of questionBoxExitKeys, so result 1, Alt+N, gives 'N'.
    return result && *result >= 0 && *result <= 2 ? answers[*result] : keys::esc;
}

int abandonChangesGuard(kit::FormElement*, int, int key)
{
    if (key != keys::esc && key != keys::altC)
        return kit::letKeyAct;
    if (kit::changedFlag() == 0)
        return kit::letKeyAct;
    // 'N' and Esc both drop the key, and Esc is also the answer when the box could not be shown,
    // so edits are given up only on a plain yes.
    return askYesNo(1, "Abandon changes made?", " Warning ") == answerYes ? kit::letKeyAct : kit::dropKey;
}

int yesNoKeyHook(int key)
{
    // Raising the letter first lets one comparison serve both cases: 'y' becomes 'Y' and then
    // Alt+Y.
    key = platform::upperAscii(key);
    if (key == answerNo)
        return keys::altN;
    if (key == answerYes)
        return keys::altY;
    return key;
}

}  // namespace kestrova::ui
