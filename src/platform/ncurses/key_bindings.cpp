/*
 * Builds the map from ncurses key codes to PC key codes by walking a fixed table of keys. Each
 * key's terminfo string and then its listed sequences are looked up in ncurses; a sequence that
 * has no code yet is defined under an unused one. ncurses must already have a current screen,
 * because the lookups and definitions apply to that screen's keys.
 */
#include "platform/ncurses/key_bindings.h"

#include <cstdlib>
#include <initializer_list>

#include "platform/ncurses/curses_screen.h"
#include "platform/pc_keys.h"

#include <curses.h>

namespace kestrova::platform::ncurses {
namespace {

struct KeyBinding {
    int pcKey;
    const char* terminfoName;
    std::initializer_list<const char*> sequences;  // as xterm, tmux and rxvt send them
};

const KeyBinding keyBindings[] = {
    {keys::up, "kcuu1", {"\033[A", "\033OA"}},
    {keys::down, "kcud1", {"\033[B", "\033OB"}},
    {keys::right, "kcuf1", {"\033[C", "\033OC"}},
    {keys::left, "kcub1", {"\033[D", "\033OD"}},
    {keys::home, "khome", {"\033[H", "\033OH", "\033[1~", "\033[7~"}},
    {keys::end, "kend", {"\033[F", "\033OF", "\033[4~", "\033[8~"}},
    {keys::insert, "kich1", {"\033[2~"}},
    {keys::del, "kdch1", {"\033[3~"}},
    {keys::shiftTab, "kcbt", {"\033[Z"}},
    {keys::ctrlLeft, "kLFT5", {"\033[1;5D"}},
    {keys::ctrlRight, "kRIT5", {"\033[1;5C"}},
    {keys::ctrlEnd, "kEND5", {"\033[1;5F"}},
    {keys::backspace, "kbs", {}},
    {keys::enter, "kent", {"\033OM"}},
    {keys::pageUp, "kpp", {"\033[5~"}},
    {keys::pageDown, "knp", {"\033[6~"}},
    {keys::functionKey(1), "kf1", {"\033OP", "\033[11~"}},
    {keys::functionKey(2), "kf2", {"\033OQ", "\033[12~"}},
    {keys::functionKey(3), "kf3", {"\033OR", "\033[13~"}},
    {keys::functionKey(4), "kf4", {"\033OS", "\033[14~"}},
    {keys::functionKey(5), "kf5", {"\033[15~"}},
    {keys::functionKey(6), "kf6", {"\033[17~"}},
    {keys::functionKey(7), "kf7", {"\033[18~"}},
    {keys::functionKey(8), "kf8", {"\033[19~"}},
    {keys::functionKey(9), "kf9", {"\033[20~"}},
    {keys::functionKey(10), "kf10", {"\033[21~"}},
    {keys::functionKey(11), "kf11", {"\033[23~"}},
    {keys::functionKey(12), "kf12", {"\033[24~"}},
};

// keybound returns an allocated string that the caller must free, or null when no sequence is
// bound to the code.
bool codeInUse(int code)
{
    char* bound = keybound(code, 0);
    std::free(bound);
    return bound != nullptr;
}

class KeyCodeSource {
public:
    int next()
    {
        // ncurses may itself have numbered extended keys above KEY_MAX. With 512 and 513 taken,
        // this returns 514 and the next search starts at 515.
        while (codeInUse(next_))
            ++next_;
        return next_++;
    }

private:
    int next_ = KEY_MAX + 1;
};

// The code the sequence gives, defining it first if it gives none.
int codeFor(const char* sequence, KeyCodeSource& codes)
{
    int code = key_defined(sequence);
    if (code == 0) {
        code = codes.next();
        if (define_key(sequence, code) != OK)
            return 0;
    }
    // Zero, from a failed definition, and negative codes both make bindKeys skip the sequence.
    return code;  // negative: a prefix of longer sequences; left alone
}

}  // namespace

std::map<int, int> bindKeys()
{
    std::map<int, int> codes;
    KeyCodeSource freeCodes;
    for (const KeyBinding& binding : keyBindings) {
        auto bind = [&](const char* sequence) {
            // emplace keeps the first entry, so when several sequences give one code, the earliest
            // binding in the table decides its PC key.
            if (int code = codeFor(sequence, freeCodes); code > 0)
                codes.emplace(code, binding.pcKey);
        };
        if (const char* own = terminfoString(binding.terminfoName); own && *own != '\0')
            bind(own);
        for (const char* sequence : binding.sequences)
            bind(sequence);
    }
    return codes;
}

}  // namespace kestrova::platform::ncurses
