#pragma once
// The names a salvage has given its photos, so that a second photo of a
// name goes under another one: PIC.GIF, then PIC~1.GIF, PIC~2.GIF, ...
// Letter case is ignored, as it is in DOS names.
#include <set>
#include <string>
#include <string_view>

namespace kestrova::album {

class SalvageNames {
public:
    // The stored name when no photo has it yet, else the first free one with
    // ~N before its extension, cut to fit 13 characters.
    std::string freeName(std::string_view stored) const;
    void take(std::string_view name);

private:
    bool taken(std::string_view name) const;

    std::set<std::string> taken_;  // in upper case
};

}  // namespace kestrova::album
