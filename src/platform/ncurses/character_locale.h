#pragma once
// The character set of the user's locale (LC_CTYPE from the environment),
// in force while this object lives; the program's own locale comes back after.
#include <string>

namespace kestrova::platform::ncurses {

class CharacterLocale {
public:
    CharacterLocale();
    ~CharacterLocale();
    CharacterLocale(const CharacterLocale&) = delete;
    CharacterLocale& operator=(const CharacterLocale&) = delete;

    // Whether the characters are UTF-8, so glyphs can go as Unicode.
    bool unicode() const { return unicode_; }

private:
    std::string saved_;
    bool unicode_ = false;
};

}  // namespace kestrova::platform::ncurses
