/*
 * Lists and finds files by pattern on top of the file services in use. Both searches pass folder
 * entries through the same two tests, listable for kind and mask and matchesPattern for the name,
 * but findFirstFile first tries the pattern as a literal name.
 */
#include "platform/file_search.h"

#include "platform/ascii_text.h"
#include "platform/file_services.h"
#include "platform/path_parts.h"

namespace kestrova::platform {
namespace {

// Matches the rest of name from at against the rest of pattern from from, calling itself only for
// a star.
bool matchesFrom(const std::string& name, std::size_t at, const std::string& pattern, std::size_t from)
{
    while (from < pattern.size()) {
        const char wanted = pattern[from];
        if (wanted == '*') {
            // Tries each length the star could cover, from nothing up to the whole rest, hence <=.
            // For "*.ALB" and "a.alb" the try at 0 fails on the letter, and the one at 1 matches.
            for (std::size_t rest = at; rest <= name.size(); ++rest) {
                if (matchesFrom(name, rest, pattern, from + 1))
                    return true;
            }
            return false;
        }
        if (at >= name.size() || (wanted != '?' && upperAscii(wanted) != upperAscii(name[at])))
            return false;
        ++at;
        ++from;
    }
    // The pattern is used up, so name must be too: "A?" does not match "ABC".
    return at == name.size();
}

bool listable(const FolderEntry& entry, int attributeMask)
{
    if (entry.name.empty() || entry.name.front() == '.')
        return false;
    if (entry.kind == FileKind::folder)
        return (attributeMask & directoryAttribute) != 0;
    return entry.kind == FileKind::regular;
}

}  // namespace

bool matchesPattern(const std::string& name, const std::string& pattern) { return matchesFrom(name, 0, pattern, 0); }

std::vector<std::string> listDirectory(const std::string& directory, const std::string& pattern, int attributeMask)
{
    std::vector<std::string> names;
    const auto entries = fileServices().listFolder(directory);
    if (!entries)
        return names;
    for (const FolderEntry& entry : *entries) {
        if (listable(entry, attributeMask) && matchesPattern(entry.name, pattern))
            names.push_back(entry.name);
    }
    return names;
}

std::optional<FoundFile> findFirstFile(const std::string& pattern, int attributeMask)
{
    const PathParts parts = splitPath(pattern);
    // A listed name finds its own entry, even one that holds * or ? or
    // differs from another only in letter case. It is looked up by itself:
    // measuring each photo of a folder of thousands must not read the whole
    // folder each time.
    const std::optional<FolderEntry> named =
        !parts.name.empty() ? fileServices().folderEntry(parts.folder, parts.name) : std::nullopt;
    // An entry the mask excludes is not the answer; the search then goes on with the name as a
    // pattern.
    if (named && listable(*named, attributeMask))
        return FoundFile{named->name, named->size};

    const auto entries = fileServices().listFolder(parts.folder);
    if (!entries)
        return std::nullopt;
    for (const FolderEntry& entry : *entries) {
        if (!listable(entry, attributeMask) || !matchesPattern(entry.name, parts.name))
            continue;
        // A listing may leave sizes unread, so only the entry that matched costs another lookup.
        // If it is gone by then, it is still reported, with size 0.
        if (entry.size != sizeNotRead)
            return FoundFile{entry.name, entry.size};
        const std::optional<FolderEntry> sized = fileServices().folderEntry(parts.folder, entry.name);
        return FoundFile{entry.name, sized ? sized->size : 0};
    }
    return std::nullopt;
}

}  // namespace kestrova::platform
