#pragma once
// Reads keys and clicks from the current ncurses screen and decodes them.
#include "platform/ncurses/key_decoder.h"

namespace kestrova::platform::ncurses {

// ncurses waits this long after an Esc for the rest of a key's sequence
// (1,000 ms unless told), and the reader as long again for a letter that
// makes it Alt+letter.
inline constexpr int escDelayMilliseconds = 25;

enum class ReadKind {
    event,    // event holds a key or a click
    resized,  // the terminal changed its size (or was given back and taken up again)
    ended,    // the input is gone (end of file, hang-up)
};

struct ReadResult {
    ReadKind kind = ReadKind::event;
    InputEvent event;
};

class KeyReader {
public:
    // Binds the keys of the current screen (key_bindings.h).
    KeyReader();
    // Waits for the next event.
    ReadResult next();

private:
    KeyDecoder decoder_;
};

// Asks the current screen for mouse reports: releases of the left and right
// buttons, each at once (no click interval). Whether reports can arrive.
bool startMouse();

}  // namespace kestrova::platform::ncurses
