#include "platform/ncurses/key_decoder.h"

#include <utility>

#include "platform/ascii_text.h"
#include "platform/pc_keys.h"

namespace kestrova::platform::ncurses {
namespace {

// Terminals that send Alt as the eighth bit give the letter with 0x80 added,
// which arrives as a Latin-1 character (Alt+b is U+00E2).
std::optional<char32_t> metaLetter(char32_t c)
{
    if (c >= 0x80 && c <= 0xFF && platform::isAsciiLetter(c - 0x80))
        return c - 0x80;
    return std::nullopt;
}

int plainKey(char32_t c)
{
    switch (c) {
    case 8:
    case 127:
        return keys::backspace;
    case 9:
        return keys::tab;
    case 10:
    case 13:
        return keys::enter;
    default:
        break;
    }
    if (c >= 32 && c < 127)
        return static_cast<int>(c);
    // Ctrl with a letter (and the few other control characters): as the PC
    // keyboard gives them. None of them is bound, so each is refused aloud.
    if (c > 0 && c < 32)
        return static_cast<int>(c);
    return keys::unassigned;
}

}  // namespace

KeyDecoder::KeyDecoder(std::map<int, int> functionKeys) : functionKeys_(std::move(functionKeys)) {}

void KeyDecoder::character(char32_t character)
{
    if (escHeld_ && platform::isAsciiLetter(character)) {
        escHeld_ = false;
        emitKey(keys::altLetter(static_cast<char>(character)));
        return;
    }
    releaseEsc();
    if (character == keys::esc) {
        escHeld_ = true;
    } else if (auto letter = metaLetter(character)) {
        emitKey(keys::altLetter(static_cast<char>(*letter)));
    } else {
        emitKey(plainKey(character));
    }
}

void KeyDecoder::functionKey(int code)
{
    releaseEsc();
    const auto found = functionKeys_.find(code);
    emitKey(found != functionKeys_.end() ? found->second : keys::unassigned);
}

void KeyDecoder::click(int row, int column)
{
    releaseEsc();
    ready_.push_back({InputKind::click, 0, row, column});
}

void KeyDecoder::quiet()
{
    releaseEsc();
}

std::optional<InputEvent> KeyDecoder::next()
{
    if (ready_.empty())
        return std::nullopt;
    InputEvent event = ready_.front();
    ready_.pop_front();
    return event;
}

void KeyDecoder::emitKey(int key)
{
    ready_.push_back({InputKind::key, key, 0, 0});
}

void KeyDecoder::releaseEsc()
{
    if (escHeld_) {
        escHeld_ = false;
        emitKey(keys::esc);
    }
}

}  // namespace kestrova::platform::ncurses
