/*
 * Picks a file name that no earlier photo of the salvage holds, comparing upper-cased copies kept
 * in one set. Looking a name up records nothing: the caller must hand the name it settles on to
 * take, or a later photo can be given the same one.
 */
#include "album/salvage_names.h"

#include <algorithm>

#include "album/album_format.h"
#include "platform/ascii_text.h"

namespace kestrova::album {
namespace {

std::string upperCase(std::string_view name)
{
    std::string upper(name);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) { return platform::upperAscii(c); });
    return upper;
}

// stem~N.ext: the stem is cut first, then the extension's end, so that the
// number always fits.
std::string numbered(std::string_view name, unsigned number)
{
    const std::size_t dot = name.rfind('.');
    const std::string_view stem = dot == std::string_view::npos ? name : name.substr(0, dot);
    std::string_view extension = dot == std::string_view::npos ? std::string_view{} : name.substr(dot);
    std::string suffix(1, '~');
    suffix += std::to_string(number);
    // Both min calls keep the unsigned subtractions from wrapping below zero. LONGNAME1.GIF with
    // number 1 keeps .GIF, which leaves 13 - 6 = 7 characters of stem: LONGNAM~1.GIF.
    extension = extension.substr(0, longestFileName - std::min(longestFileName, suffix.size()));
    const std::size_t room = longestFileName - std::min(longestFileName, suffix.size() + extension.size());
    std::string numberedName(stem.substr(0, room));
    numberedName.append(suffix).append(extension);
    return numberedName;
}

}  // namespace

std::string SalvageNames::freeName(std::string_view stored) const
{
    if (!taken(stored))
        return std::string(stored);
    // Each try starts again from the stored name, so suffixes do not pile up as ~1~2.
    for (unsigned number = 1;; ++number) {
        std::string name = numbered(stored, number);
        if (!taken(name))
            return name;
    }
}

void SalvageNames::take(std::string_view name) { taken_.insert(upperCase(name)); }

bool SalvageNames::taken(std::string_view name) const { return taken_.count(upperCase(name)) != 0; }

}  // namespace kestrova::album
