/*
 * Turns terminal input and queued keys into the single stream of keys that readKey returns. A key
 * is taken from the queue first and from the terminal only when the queue is empty, then
 * translated, then offered to the hook installed for the translated code. A consumed key starts
 * the round again, so readKey returns only a key that no hook took. Queue, hooks and translation
 * live in the shared kit state.
 */
#include "kit/keyboard.h"

#include <algorithm>
#include <utility>

#include "kit/kit_state.h"
#include "kit/mouse.h"
#include "kit/screen.h"
#include "kit/terminal_link.h"

namespace kestrova::kit {
namespace {

// The PC keyboard buffer holds 16 keys.
constexpr std::size_t keyQueueRoom = 16;
// Room for a hook per key in use, as a fixed handler table would have.
constexpr std::size_t keyHookRoom = 32;

constexpr int errorBeepHz = 400;

// A key from the terminal; clicks count only while a mouse is in use.
int keyFromTerminal()
{
    detail::KitState& kit = detail::state();
    for (;;) {
        presentScreen();
        const platform::InputEvent event = detail::terminal().readInput();
        if (event.kind == platform::InputKind::key)
            return event.key;
        // With no mouse in use a click is dropped and the wait goes on. Otherwise its position is
        // stored before the key code is returned, so lastClick already matches when the caller
        // sees mouseClick.
        if (kit.mouseInUse) {
            kit.lastClick = {event.row, event.column};
            return keys::mouseClick;
        }
    }
}

auto findHook(KeyHookList& list, int key)
{
    return std::find_if(list.hooks.begin(), list.hooks.end(), [key](const auto& entry) { return entry.first == key; });
}

bool hookRunning(int key)
{
    const std::vector<int>& running = detail::state().runningHooks;
    return std::find(running.begin(), running.end(), key) != running.end();
}

// Runs the hook installed for key, detached while it runs. True when it
// consumed the key.
bool hookConsumes(int key)
{
    detail::KitState& kit = detail::state();
    // This is a copy, so the hook may remove or replace itself in the list while it runs.
    const KeyHook hook = keyHookFor(key);
    // Detachment goes by key: a hook that calls readKey gets its own key back as an ordinary one,
    // while hooks for other keys still run.
    if (!hook || hookRunning(key))
        return false;
    kit.runningHooks.push_back(key);
    const int result = hook(key);
    kit.runningHooks.erase(std::find(kit.runningHooks.begin(), kit.runningHooks.end(), key));
    return result != 0;
}

}  // namespace

int readKey()
{
    detail::KitState& kit = detail::state();
    for (;;) {
        int key = 0;
        if (!kit.keyQueue.empty()) {
            key = kit.keyQueue.front();
            kit.keyQueue.pop_front();
        } else {
            key = keyFromTerminal();
        }
        // Queued keys are translated as well, so a code put in the queue can come out as another.
        if (kit.translation)
            key = kit.translation(key);
        if (!hookConsumes(key))
            return key;
    }
}

bool queueKey(int key)
{
    std::deque<int>& queue = detail::state().keyQueue;
    if (queue.size() >= keyQueueRoom)
        return false;
    queue.push_back(key);
    return true;
}

void clearKeyQueue() { detail::state().keyQueue.clear(); }

bool setKeyHook(int key, KeyHook routine)
{
    KeyHookList& list = detail::state().keyHooks;
    const auto found = findHook(list, key);
    if (!routine) {
        if (found != list.hooks.end())
            list.hooks.erase(found);
        return true;
    }
    // Replacing comes before the room check, so it works even when all 32 places are taken.
    if (found != list.hooks.end()) {
        found->second = routine;
        return true;
    }
    if (list.hooks.size() >= keyHookRoom)
        return false;
    list.hooks.emplace_back(key, routine);
    return true;
}

KeyHook keyHookFor(int key)
{
    KeyHookList& list = detail::state().keyHooks;
    const auto found = findHook(list, key);
    return found == list.hooks.end() ? nullptr : found->second;
}

// Only the list is swapped out. The record of running hooks stays, so a hook that opens a modal
// box remains detached inside it.
KeyHookList saveAndClearKeyHooks() { return std::exchange(detail::state().keyHooks, KeyHookList{}); }

void restoreKeyHooks(KeyHookList saved) { detail::state().keyHooks = std::move(saved); }

void setKeyTranslation(KeyTranslation routine) { detail::state().translation = routine; }

KeyTranslation keyTranslation() { return detail::state().translation; }

void tone(int frequencyHz, int clockTicks)
{
    if (terminalShown())
        detail::terminal().tone(frequencyHz, clockTicks);
}

void errorBeep()
{
    clearKeyQueue();
    tone(errorBeepHz, 1);
}

}  // namespace kestrova::kit
