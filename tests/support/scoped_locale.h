#pragma once
// Sets LC_ALL for the lifetime of this object; the ncurses screen takes its
// character set from the environment when it opens. Header only, so that the
// fuzzing checks, built without the test support library, can use it too.
#include <cstdlib>
#include <optional>
#include <string>

namespace kestrova::testing {

class ScopedLocale {
public:
    explicit ScopedLocale(const char* name)
    {
        if (const char* old = std::getenv("LC_ALL"))
            saved_ = old;
        ::setenv("LC_ALL", name, 1);
    }
    ~ScopedLocale()
    {
        if (saved_)
            ::setenv("LC_ALL", saved_->c_str(), 1);
        else
            ::unsetenv("LC_ALL");
    }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    std::optional<std::string> saved_;
};

}  // namespace kestrova::testing
