// The keys and clicks that terminals send, read the way the backend reads
// them: through ncurses with the terminal type's terminfo entry, the
// backend's own key bindings and its decoder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/ncurses/character_locale.h"
#include "platform/ncurses/curses_screen.h"
#include "platform/ncurses/key_decoder.h"
#include "platform/ncurses/key_reader.h"
#include "platform/ncurses/ncurses_terminal.h"
#include "platform/pc_keys.h"
#include "support/scoped_locale.h"
#include "support/scratch_dir.h"

namespace kestrova::platform::ncurses {
namespace {

namespace k = kestrova::keys;

struct Decoded {
    std::vector<int> keys;
    std::vector<InputEvent> clicks;
};

// Feeds the bytes to a screen of the given type, as if typed on it.
Decoded decode(const char* type, const std::string& bytes, bool mouse = false)
{
    int pipeEnds[2];
    EXPECT_EQ(::pipe(pipeEnds), 0);
    EXPECT_EQ(::write(pipeEnds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(pipeEnds[1]);
    const int sink = ::open("/dev/null", O_WRONLY);
    Decoded decoded;
    {
        const CharacterLocale characters;
        std::unique_ptr<CursesScreen> screen = CursesScreen::open(type, pipeEnds[0], sink);
        EXPECT_TRUE(screen) << type;
        if (screen) {
            KeyReader reader;
            if (mouse) {
                EXPECT_TRUE(startMouse());
            }
            for (ReadResult read = reader.next(); read.kind != ReadKind::ended; read = reader.next()) {
                if (read.event.kind == InputKind::click)
                    decoded.clicks.push_back(read.event);
                else
                    decoded.keys.push_back(read.event.key);
            }
        }
    }
    ::close(pipeEnds[0]);
    ::close(sink);
    return decoded;
}

struct KeyCase {
    const char* what;
    std::string bytes;
    std::vector<int> keys;
};

// What xterm, tmux and rxvt send (tmux: Home \e[1~ and End \e[4~ whatever
// TERM says; xterm: \eOH or \e[H; rxvt: \e[7~). Every terminal type below must
// read them all, whether its terminfo entry knows the sequence or not.
const KeyCase keyCases[] = {
    {"letters and digits", "aZ5", {'a', 'Z', '5'}},
    {"punctuation and space", "!~ .", {'!', '~', ' ', '.'}},
    {"Enter as CR and LF", "\r\n", {k::enter, k::enter}},
    {"Tab and Shift+Tab", "\t\033[Z", {k::tab, k::shiftTab}},
    {"Backspace as DEL and ^H", "\177\b", {k::backspace, k::backspace}},
    {"Esc alone", "\033", {k::esc}},
    {"Esc twice", "\033\033", {k::esc, k::esc}},
    {"Esc then a digit", "\0331", {k::esc, '1'}},
    {"Alt+letters", "\033b\033B\033c\033n\033y", {-48, -48, -46, -49, -21}},
    {"Alt+O, a prefix of SS3 keys", "\033O", {-24}},
    {"arrows, application mode", "\033OA\033OB\033OC\033OD", {k::up, k::down, k::right, k::left}},
    {"arrows, normal mode", "\033[A\033[B\033[C\033[D", {k::up, k::down, k::right, k::left}},
    {"Home and End, xterm", "\033OH\033OF\033[H\033[F", {k::home, k::end, k::home, k::end}},
    {"Home and End, tmux and screen", "\033[1~\033[4~", {k::home, k::end}},
    {"Home and End, rxvt", "\033[7~\033[8~", {k::home, k::end}},
    {"Insert and Delete", "\033[2~\033[3~", {k::insert, k::del}},
    {"Ctrl+Left, Ctrl+Right, Ctrl+End", "\033[1;5D\033[1;5C\033[1;5F", {k::ctrlLeft, k::ctrlRight, k::ctrlEnd}},
    {"Page Up and Page Down", "\033[5~\033[6~", {k::pageUp, k::pageDown}},
    {"F1 to F4, xterm and rxvt", "\033OP\033OQ\033OR\033OS\033[11~\033[14~",
     {k::functionKey(1), k::functionKey(2), k::functionKey(3), k::functionKey(4), k::functionKey(1),
      k::functionKey(4)}},
    {"F5 to F12", "\033[15~\033[17~\033[18~\033[19~\033[20~\033[21~\033[23~\033[24~",
     {k::functionKey(5), k::functionKey(6), k::functionKey(7), k::functionKey(8), k::functionKey(9),
      k::functionKey(10), k::functionKey(11), k::functionKey(12)}},
    {"Ctrl+letters as the PC gives them", "x\001\006\027y", {'x', k::ctrlLetter('A'), k::ctrlLetter('F'), 23, 'y'}},
    {"a letter outside ASCII has no PC code", "\305\276", {k::unassigned}},
};

// A key the terminal knows and the PC keyboard has no code for is reported,
// so that it can be refused aloud rather than lost.
TEST(KeyDecoder, AKeyWithNoPcCodeIsReportedAsUnassigned)
{
    KeyDecoder decoder(std::map<int, int>{{1000, k::up}});
    decoder.functionKey(1001);
    decoder.functionKey(1000);
    decoder.character(0);
    std::vector<int> keys;
    while (const std::optional<InputEvent> event = decoder.next())
        keys.push_back(event->key);
    EXPECT_EQ(keys, (std::vector<int>{k::unassigned, k::up, k::unassigned}));
}

class KeyDecoding : public ::testing::TestWithParam<const char*> {};

TEST_P(KeyDecoding, ReadsWhatXtermAndTmuxSend)
{
    for (const KeyCase& keyCase : keyCases)
        EXPECT_EQ(decode(GetParam(), keyCase.bytes).keys, keyCase.keys) << keyCase.what;
}

INSTANTIATE_TEST_SUITE_P(TerminalTypes, KeyDecoding,
                         ::testing::Values("xterm-256color", "xterm", "tmux-256color", "screen", "screen-256color",
                                           "linux", "rxvt-unicode"));

TEST(KeyDecoding, AltAsTheEighthBitGivesAltLetters)
{
    const kestrova::testing::ScopedLocale utf8("C.UTF-8");
    // xterm's default: Alt+b is b + 0x80, sent as the character U+00E2.
    EXPECT_EQ(decode("xterm-256color", "\xc3\xa2\xc3\x83\xc3\xaf").keys, (std::vector<int>{-48, -46, -24}));
}

struct ClickCase {
    const char* type;
    const char* what;
    std::string bytes;
    int clicks;
};

// Each type in the report format its ncurses asks for: SGR (1006) where the
// entry says kmous=\E[<, X10 otherwise. Press, then release at row 5, column 10.
const ClickCase clickCases[] = {
    {"xterm-256color", "SGR left button", "\033[<0;11;6M\033[<0;11;6m", 1},
    {"xterm", "SGR right button", "\033[<2;11;6M\033[<2;11;6m", 1},
    {"xterm-256color", "SGR wheel", "\033[<64;11;6M\033[<65;11;6M", 0},
    {"tmux-256color", "X10 left button", "\033[M +&\033[M#+&", 1},
    {"screen", "X10 right button", "\033[M\"+&\033[M#+&", 1},
};

TEST(MouseDecoding, AReleaseIsAClickAtItsCell)
{
    for (const ClickCase& clickCase : clickCases) {
        const Decoded decoded = decode(clickCase.type, clickCase.bytes + "z", true);
        EXPECT_EQ(decoded.keys, std::vector<int>{'z'}) << clickCase.type << ": " << clickCase.what;
        ASSERT_EQ(decoded.clicks.size(), static_cast<std::size_t>(clickCase.clicks))
            << clickCase.type << ": " << clickCase.what;
        for (const InputEvent& click : decoded.clicks)
            EXPECT_EQ(std::pair(click.row, click.column), std::pair(5, 10)) << clickCase.type << ": " << clickCase.what;
    }
}

TEST(MouseDecoding, OnlyVmouseExactlyNoTurnsTheMouseOff)
{
    EXPECT_FALSE(mouseWanted("NO"));
    for (const char* other : {"no", "No", "NO ", "", "YES"})
        EXPECT_TRUE(mouseWanted(other)) << '"' << other << '"';
    EXPECT_TRUE(mouseWanted(nullptr));
}

bool isKitKey(int key)
{
    static const int extended[] = {k::shiftTab, k::home,     k::up,        k::left,   k::right, k::end,
                                   k::down,     k::insert,   k::del,       k::ctrlLeft, k::ctrlRight, k::ctrlEnd};
    if ((key >= 32 && key < 127) || key == k::backspace || key == k::tab || key == k::enter || key == k::esc)
        return true;
    for (int code : extended) {
        if (key == code)
            return true;
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (key == k::altLetter(letter))
            return true;
    }
    return false;
}

TEST(KeyDecoding, AnyByteStreamGivesKitKeysOrNothing)
{
    const kestrova::testing::ScopedLocale utf8("C.UTF-8");
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        const kestrova::testing::Bytes noise = kestrova::testing::randomBytes(4096, seed);
        // Escape-heavy noise reaches the sequence parsers far more often.
        std::string bytes;
        for (std::uint8_t byte : noise)
            bytes += (byte % 7 == 0) ? '\033' : (byte % 5 == 0) ? '[' : static_cast<char>(byte);
        const Decoded decoded = decode("xterm-256color", bytes, true);
        for (int key : decoded.keys)
            EXPECT_TRUE(isKitKey(key)) << "seed " << seed << ": " << key;
        for (const InputEvent& click : decoded.clicks)
            EXPECT_TRUE(click.row >= 0 && click.column >= 0) << "seed " << seed;
    }
}

}  // namespace
}  // namespace kestrova::platform::ncurses
