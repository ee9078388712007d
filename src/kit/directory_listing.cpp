/*
 * Lists and finds directory entries by DOS-like patterns, with names compared by matchesFrom and
 * filtered by listable. listDirectory returns every match, while findFirstFile first looks for an
 * entry of exactly the given name and scans the directory only when that fails. A directory that
 * cannot be read looks the same to callers as one without matches.
 */
#include "kit/directory_listing.h"

#include "platform/directory_entries.h"

namespace kestrova::kit {
namespace {

// Folds ASCII letters only; other bytes must match exactly.
char lowered(char character) { return character >= 'A' && character <= 'Z' ? static_cast<char>(character + 32) : character; }

bool matchesFrom(const std::string& name, std::size_t at, const std::string& pattern, std::size_t from)
{
    while (from < pattern.size()) {
        const char wanted = pattern[from];
        if (wanted == '*') {
            // The star is tried with every length, from nothing to the rest of the name. For *.gif
            // on a.gif.gif, the first .gif leaves characters over and fails, and the second one
            // matches.
            for (std::size_t rest = at; rest <= name.size(); ++rest) {
                if (matchesFrom(name, rest, pattern, from + 1))
                    return true;
            }
            return false;
        }
        if (at >= name.size() || (wanted != '?' && lowered(wanted) != lowered(name[at])))
            return false;
        ++at;
        ++from;
    }
    // The pattern is used up, so the name must be too: a does not match ab.
    return at == name.size();
}

bool listable(const platform::DirectoryEntry& entry, int attributeMask)
{
    // Names that begin with a dot are left out whatever the mask says, . and .. among them.
    if (entry.name.empty() || entry.name.front() == '.')
        return false;
    // The mask only adds directories; other entries pass without it.
    return !entry.isDirectory || (attributeMask & directoryAttribute) != 0;
}

}  // namespace

bool matchesPattern(const std::string& name, const std::string& pattern) { return matchesFrom(name, 0, pattern, 0); }

std::vector<std::string> listDirectory(const std::string& directory, const std::string& pattern, int attributeMask)
{
    std::vector<std::string> names;
    const auto entries = platform::readDirectoryEntries(directory);
    if (!entries)
        return names;
    for (const platform::DirectoryEntry& entry : *entries) {
        if (listable(entry, attributeMask) && matchesPattern(entry.name, pattern))
            names.push_back(entry.name);
    }
    return names;
}

std::optional<FoundFile> findFirstFile(const std::string& pattern, int attributeMask)
{
    const std::size_t slash = pattern.rfind('/');
    const std::string directory = slash == std::string::npos ? std::string() : pattern.substr(0, slash + 1);
    const std::string namePattern = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    // A listed name finds its own entry, even one that holds * or ? or
    // differs from another only in letter case. It is looked up by itself:
    // measuring each photo of a folder of thousands must not read the whole
    // folder each time.
    const std::optional<platform::DirectoryEntry> named = platform::readDirectoryEntry(directory, namePattern);
    if (named && listable(*named, attributeMask))
        return FoundFile{named->name, named->size};

    const auto entries = platform::readDirectoryEntries(directory);
    if (!entries)
        return std::nullopt;
    // The first match in the order the entries were read wins; nothing is sorted here.
    for (const platform::DirectoryEntry& entry : *entries) {
        if (listable(entry, attributeMask) && matchesPattern(entry.name, namePattern))
            return FoundFile{entry.name, entry.size};
    }
    return std::nullopt;
}

}  // namespace kestrova::kit
