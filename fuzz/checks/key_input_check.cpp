#include "checks/key_input_check.h"

#include <algorithm>
#include <fcntl.h>
#include <iterator>
#include <optional>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/ncurses/character_locale.h"
#include "platform/ncurses/curses_screen.h"
#include "platform/ncurses/key_reader.h"
#include "platform/pc_keys.h"
#include "support/scoped_locale.h"

namespace kestrova::fuzz {
namespace {

using platform::InputEvent;
using platform::InputKind;
using platform::ncurses::ReadKind;

// Typed after the input, as if after a pause. ncurses reads the three bytes
// of an X10 mouse report in a loop that never ends once the input has ended
// (a terminal would block instead) and the digits of an SGR report until
// 'M' or 'm': whatever report the input leaves open, these bytes close it,
// and none of them begins a sequence of its own.
constexpr std::string_view closingBytes = "~~~m";

bool isKitKey(int key)
{
    static constexpr int named[] = {keys::backspace, keys::tab,    keys::enter, keys::esc,      keys::shiftTab,
                                    keys::home,      keys::up,     keys::left,  keys::right,    keys::end,
                                    keys::down,      keys::insert, keys::del,   keys::ctrlLeft, keys::ctrlRight,
                                    keys::ctrlEnd,   keys::pageUp, keys::pageDown, keys::unassigned};
    if (key > 0 && key < 127)
        return true;
    for (int number = 1; number <= 12; ++number) {
        if (key == keys::functionKey(number))
            return true;
    }
    if (std::ranges::find(named, key) != std::end(named))
        return true;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (key == keys::altLetter(letter))
            return true;
    }
    return false;
}

Problem eventProblem(const InputEvent& event)
{
    if (event.kind == InputKind::key) {
        if (!isKitKey(event.key))
            return "the key code " + std::to_string(event.key) + " is not one the kit knows";
        return std::nullopt;
    }
    if (event.kind == InputKind::click) {
        if (event.row < 0 || event.column < 0)
            return "a click at row " + std::to_string(event.row) + ", column " + std::to_string(event.column);
        return std::nullopt;
    }
    return "an event of kind " + std::to_string(static_cast<int>(event.kind));
}

class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

bool fill(int file, std::span<const std::uint8_t> bytes)
{
    const std::string text = std::string(bytes.begin(), bytes.end()) + std::string(closingBytes);
    return ::pwrite(file, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
}

}  // namespace

Problem checkKeyInput(std::span<const std::uint8_t> input)
{
    if (input.empty())
        return std::nullopt;
    const char* type = terminalTypes[input[0] % std::size(terminalTypes)];
    const std::span<const std::uint8_t> typed = input.subspan(1);

    const Descriptor file(::memfd_create("kestrova-fuzz-keys", MFD_CLOEXEC));
    const Descriptor sink(::open("/dev/null", O_WRONLY | O_CLOEXEC));
    if (file.get() < 0 || sink.get() < 0 || !fill(file.get(), typed))
        return std::string("the input cannot be set up");

    // A fresh screen for each input: ncurses keeps a half-read sequence from
    // one read to the next, which would make a result depend on earlier inputs.
    const testing::ScopedLocale utf8("C.UTF-8");
    const platform::ncurses::CharacterLocale characters;
    const std::unique_ptr<platform::ncurses::CursesScreen> screen =
        platform::ncurses::CursesScreen::open(type, file.get(), sink.get());
    if (!screen)
        return std::string("no terminfo entry for ") + type;
    platform::ncurses::KeyReader reader;
    platform::ncurses::startMouse();

    const std::size_t bytes = typed.size() + closingBytes.size();
    for (std::size_t events = 0;; ++events) {
        const platform::ncurses::ReadResult read = reader.next();
        if (read.kind == ReadKind::ended)
            return std::nullopt;
        if (events >= bytes)
            return "more events than the " + std::to_string(bytes) + " bytes typed on " + type;
        if (read.kind != ReadKind::event)
            return std::string("bytes alone gave a size change on ") + type;
        if (Problem problem = eventProblem(read.event))
            return *problem + " (on " + type + ")";
    }
}

}  // namespace kestrova::fuzz
