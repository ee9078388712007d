#pragma once
// Reading keys as the dialogs see them: the key queue, the key hooks, the
// key-translation hook, and the kit's sounds.
#include <utility>
#include <vector>

#include "kit/form_records.h"
#include "platform/pc_keys.h"

namespace kestrova::kit {

// The next key: a queued one first, else the terminal's (the screen is
// presented before the kit waits); only while the terminal is shown. Every
// key goes through the translation hook, then through the hook installed
// for it, which may consume it.
int readKey();

// Puts a key in the queue; the next read returns it. False when full.
bool queueKey(int key);
void clearKeyQueue();

// Installs routine for key; a null routine removes it. False when no room.
// A hook is detached while it runs, so it never re-enters itself.
bool setKeyHook(int key, KeyHook routine);
KeyHook keyHookFor(int key);

// The whole list of installed hooks, to put aside around a modal box.
struct KeyHookList {
    std::vector<std::pair<int, KeyHook>> hooks;
};
KeyHookList saveAndClearKeyHooks();
void restoreKeyHooks(KeyHookList saved);

// At most one translation hook; null removes it.
void setKeyTranslation(KeyTranslation routine);
KeyTranslation keyTranslation();

// A tone of the PC speaker: frequency in Hz, length in clock ticks (1/18.2 s).
void tone(int frequencyHz, int clockTicks);
// A refused key: the key queue is emptied and a short 400 Hz beep sounds.
void errorBeep();

}  // namespace kestrova::kit
