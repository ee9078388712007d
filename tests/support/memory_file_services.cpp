/*
 * Keeps a file system in memory so that a test can cut the power at a chosen change and look at
 * what is left. Nodes hold a live state, which running code sees, and a durable one; ordinary
 * calls alter the first, flushes copy it to the second, and a reboot goes back to the second.
 * Set-up calls write both and abort on a mistake. Paths go through lookUp(), which yields the
 * containing folder, the last name and the node for the caller to act on. Operations that change
 * or flush pass change(), which counts them; those that only read test powerCut_ instead.
 */
#include "support/memory_file_services.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>

#include "platform/path_parts.h"

namespace kestrova::testing {

using platform::DosStamp;
using platform::FileHandle;
using platform::Opened;
using platform::FileKind;
using platform::FileStatus;
using platform::FolderHandle;
using platform::RenameOutcome;
using platform::SeekOrigin;

namespace {

// All nodes report this one device, so two identities differ in the node number alone.
constexpr std::uint64_t deviceNumber = 0x4B45;
constexpr int linkLimit = 40;  // as many links as the kernel follows in one path
// The lowest handle given out, because 0, 1 and 2 are the standard streams of a POSIX process.
constexpr FileHandle firstHandle = 3;

// The path's next non-empty component from `from`, and where the search
// for the one after it starts; an empty component when there is none left.
std::pair<std::string_view, std::size_t> nextComponent(std::string_view path, std::size_t from)
{
    while (from < path.size() && path[from] == '/')
        ++from;
    // Without a further slash find() gives npos, which min() turns into the path's length. For
    // "/a//b" a start at 0 gives "a" and 2, a start at 2 gives "b" and 5, and a start at 5 gives
    // an empty part. The part is a view into the path and lives no longer than it.
    const std::size_t end = std::min(path.find('/', from), path.size());
    return {path.substr(from, end - from), end};
}

// Unpacks the DOS layout: the date holds the day in 5 bits and the month in the next 4, the time
// holds half-seconds in 5 bits, minutes in 6 and hours in 5. So time 0xBF7D is 23:59:58, stored as
// 23, 59 and 29. A zero date fails, as its month and day are 0; the day's upper bound of 31 comes
// from its mask.
bool validStamp(DosStamp stamp)
{
    const unsigned month = (stamp.date >> 5) & 0x0F;
    const unsigned day = stamp.date & 0x1F;
    const unsigned hour = stamp.time >> 11;
    const unsigned minute = (stamp.time >> 5) & 0x3F;
    const unsigned halfSeconds = stamp.time & 0x1F;
    return month >= 1 && month <= 12 && day >= 1 && hour < 24 && minute < 60 && halfSeconds < 30;
}

// A set-up call the test got wrong: no test can go on from there, and the
// fuzzing targets that use this layer have no test framework to tell.
[[noreturn]] void setUpMistake(const std::string& what)
{
    std::fprintf(stderr, "MemoryFileServices set-up: %s\n", what.c_str());
    std::abort();
}

// The same count and seed give the same bytes, so a test that fails on garbage fails the same way
// again. The unsigned arithmetic wraps, as such a generator needs.
Bytes garbageBytes(std::size_t count, std::uint64_t seed)
{
    Bytes bytes(count);
    std::uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
    for (std::uint8_t& byte : bytes) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // The top byte is taken because the low bits of a generator of this kind repeat after
        // short periods.
        byte = static_cast<std::uint8_t>(state >> 56);
    }
    return bytes;
}

}  // namespace

// A node does not know its own name: names are keys in the folders' entries. So one node can have
// several names, or none while a handle still holds it.
struct MemoryFileServices::Node {
    struct Attributes {
        std::uint32_t permissions = 0;
        std::uint32_t owner = 0;
        std::uint32_t group = 0;
        DosStamp stamp;
    };

    FileKind kind = FileKind::unknown;
    std::uint64_t number = 0;
    // What the inode says now, and what its last flush put on the disk.
    Attributes attributes;
    Attributes durableAttributes;
    // Filled for regular files only. A write alters bytes at once and leaves durableBytes as it
    // was until a flush.
    Bytes bytes;
    Bytes durableBytes;
    // The transparent comparison lets lookUp() search with a string_view without building a
    // string, and the sorted keys give listings a fixed order.
    std::map<std::string, NodePtr, std::less<>> entries;
    std::map<std::string, NodePtr, std::less<>> durableEntries;
    // Weak because the parent already holds this node in its entries; a strong pointer back would
    // close a cycle that is never freed.
    std::weak_ptr<Node> parent;  // folders only
    std::string target;          // links only
};

MemoryFileServices::MemoryFileServices()
{
    // The root has no parent, and parentOf() then answers with the root itself, so "/.." stays at
    // "/".
    root_ = newNode(FileKind::folder, 0755);
    currentFolder_ = root_;
}

MemoryFileServices::~MemoryFileServices() = default;

// ---- looking up ---------------------------------------------------------

std::optional<MemoryFileServices::Lookup> MemoryFileServices::lookUp(const NodePtr& start, const std::string& path,
                                                                     bool followLast, bool* missing) const
{
    // One allowance covers the whole path, link targets included, since the inner lookUp() passes
    // it on by reference. A link to itself therefore ends after 40 rounds instead of recursing
    // without end.
    int linksLeft = linkLimit;
    bool named = false;
    std::optional<Lookup> found = lookUp(start, path, followLast, linksLeft, named);
    if (missing)
        *missing = named;
    return found;
}

// Walks the path one component at a time. The result is empty when the walk cannot reach the last
// component. Otherwise a null node means that the last name is free in an existing folder, and a
// null folder with an empty name means that the path ends in ".", ".." or the root, so there is no
// entry to create or remove. The missing flag tells an absent component from one that is in the
// way.
std::optional<MemoryFileServices::Lookup> MemoryFileServices::lookUp(const NodePtr& start, const std::string& path,
                                                                     bool followLast, int& linksLeft,
                                                                     bool& missing) const
{
    missing = false;
    if (path.empty() || !start) {
        missing = path.empty();
        return std::nullopt;
    }
    // An absolute path ignores start, although a null start has already been refused above.
    NodePtr folder = path.front() == '/' ? root_ : start;
    auto [part, next] = nextComponent(path, 0);
    if (part.empty())
        return Lookup{nullptr, "", folder};
    for (;;) {
        const auto [following, after] = nextComponent(path, next);
        // Looking one component ahead settles whether this is the last one, so trailing slashes do
        // not count: in "a/b/" the last part is "b".
        const bool last = following.empty();
        if (part == "." || part == "..") {
            if (part == "..")
                folder = parentOf(folder);
            if (last)
                return Lookup{nullptr, "", folder};
        } else {
            const auto found = folder->entries.find(part);
            NodePtr node = found == folder->entries.end() ? nullptr : found->second;
            // A link in the middle of a path is always followed; followLast decides only about the
            // final one.
            if (node && node->kind == FileKind::symbolicLink && (!last || followLast)) {
                if (--linksLeft < 0)
                    return std::nullopt;
                // A relative target starts from the folder that holds the link.
                std::optional<Lookup> through = lookUp(folder, node->target, true, linksLeft, missing);
                // For the last component the target's own result is handed on, with its folder and
                // name. If "/l" is a link to "/d/new" and "new" does not exist, the result is
                // folder "/d", name "new" and no node, so a file created through the link appears
                // in "/d".
                if (!through || last)
                    return through;
                // Null when the link leads nowhere, which the check below then reports as missing.
                node = through->node;
            }
            if (last)
                return Lookup{folder, std::string(part), node};
            if (!node || node->kind != FileKind::folder) {
                // With "a/b", an absent "a" is missing, while an "a" that is a regular file is
                // not; openExisting() turns the difference into ENOENT or ENOTDIR.
                missing = !node;
                return std::nullopt;
            }
            folder = node;
        }
        part = following;
        next = after;
    }
}

// The last component is not followed, so a link of that name counts as taken even if it leads
// nowhere. setUpMistake() does not return, which is why the result can be dereferenced at the end.
MemoryFileServices::Lookup MemoryFileServices::lookUpName(const std::string& path) const
{
    std::optional<Lookup> found = lookUp(currentFolder_, path, false);
    if (!found || found->name.empty())
        setUpMistake("no folder to put " + path + " in");
    if (found->node)
        setUpMistake(path + " already exists");
    return *found;
}

MemoryFileServices::NodePtr MemoryFileServices::parentOf(const NodePtr& folder) const
{
    // lock() gives null for a folder that has no parent set or whose parent is gone.
    NodePtr parent = folder->parent.lock();
    return parent ? parent : root_;
}

// Only the first class that matches counts, as in POSIX: owner, else group, else the rest. With
// permissions 0047 the owner gets 0 and is refused, although others have 7. In wanted, 4 is
// reading and 2 writing, and each wanted bit must be granted: 6 asked of 4 fails.
bool MemoryFileServices::mayAccess(const Node& node, std::uint32_t wanted) const
{
    if (privileged_)
        return true;
    const std::uint32_t permissions = node.attributes.permissions;
    const std::uint32_t bits = node.attributes.owner == userId   ? (permissions >> 6) & 7
                               : node.attributes.group == groupId ? (permissions >> 3) & 7
                                                                  : permissions & 7;
    return (bits & wanted) == wanted;
}

// ---- making -------------------------------------------------------------

MemoryFileServices::NodePtr MemoryFileServices::newNode(FileKind kind, std::uint32_t permissions)
{
    auto node = std::make_shared<Node>();
    node->kind = kind;
    // Numbers only rise, so a new file is not mistaken for a removed one when identities are
    // compared.
    node->number = ++lastNodeNumber_;
    node->attributes = {permissions, userId, groupId, defaultStamp};
    // The first attributes count as durable from the start, so a file whose name survives a cut
    // without a flush comes back with its permissions, not with zeros.
    node->durableAttributes = node->attributes;
    return node;
}

// Enters the name in both states, so what a test sets up survives a cut without a flush. It does
// not pass change(), and so does not shift the numbers of the changes under test.
void MemoryFileServices::linkDurably(const Lookup& where, const NodePtr& node)
{
    where.folder->entries[where.name] = node;
    where.folder->durableEntries[where.name] = node;
    if (node->kind == FileKind::folder)
        node->parent = where.folder;
}

// Makes every folder of the path that does not exist yet and passes over those that do, so a
// repeated call does no harm.
void MemoryFileServices::makeFolder(const std::string& path)
{
    NodePtr folder = !path.empty() && path.front() == '/' ? root_ : currentFolder_;
    for (auto [part, next] = nextComponent(path, 0); !part.empty(); std::tie(part, next) = nextComponent(path, next)) {
        if (part == "." || part == "..") {
            if (part == "..")
                folder = parentOf(folder);
            continue;
        }
        std::optional<Lookup> found = lookUp(folder, std::string(part), true);
        // A link that leads nowhere also arrives here, and the folder is then made at the place it
        // points to.
        if (found && !found->node && found->folder) {
            NodePtr made = newNode(FileKind::folder, 0755);
            linkDurably(*found, made);
            found->node = made;
        }
        if (!found || !found->node || found->node->kind != FileKind::folder)
            setUpMistake(path + ": " + std::string(part) + " is in the way");
        folder = found->node;
    }
}

void MemoryFileServices::makeFile(const std::string& path, Bytes bytes, std::uint32_t permissions,
                                  DosStamp stamp)
{
    const Lookup where = lookUpName(path);
    NodePtr node = newNode(FileKind::regular, permissions);
    node->attributes.stamp = stamp;
    // newNode() copied the attributes before the stamp was set, so the durable copy has to be
    // taken again.
    node->durableAttributes = node->attributes;
    // The copy comes first, because the next line moves the bytes away.
    node->durableBytes = bytes;
    node->bytes = std::move(bytes);
    linkDurably(where, node);
}

void MemoryFileServices::makeLink(const std::string& path, const std::string& target)
{
    // The target is stored unchecked, so a test can make links that lead nowhere or in a circle.
    const Lookup where = lookUpName(path);
    NodePtr node = newNode(FileKind::symbolicLink, 0777);
    node->target = target;
    linkDurably(where, node);
}

void MemoryFileServices::makeNode(const std::string& path, FileKind kind)
{
    switch (kind) {
    case FileKind::regular:
        makeFile(path, {});
        return;
    case FileKind::folder:
        makeFolder(path);
        return;
    case FileKind::symbolicLink:
        // This call does not return, so the case needs no break before default.
        setUpMistake("a link needs a target: makeLink");
    default:
        break;
    }
    linkDurably(lookUpName(path), newNode(kind, 0644));
}

void MemoryFileServices::changeDirectory(const std::string& path)
{
    const std::optional<Lookup> found = lookUp(currentFolder_, path, true);
    if (!found || !found->node || found->node->kind != FileKind::folder)
        setUpMistake(path + " is no folder");
    currentFolder_ = found->node;
}

// ---- looking without cut points -----------------------------------------

std::optional<Bytes> MemoryFileServices::bytesOf(const std::string& path) const
{
    // Gives the live bytes, flushed or not, and works with the power off. To see what a cut
    // leaves, reboot first.
    const std::optional<Lookup> found = lookUp(currentFolder_, path, true);
    if (!found || !found->node || found->node->kind != FileKind::regular)
        return std::nullopt;
    return found->node->bytes;
}

namespace {

// A template, so that this free function need not name the nested Node type.
template <typename NodeType>
FileStatus statusFor(const NodeType& node)
{
    FileStatus status;
    status.kind = node.kind;
    status.identity = {deviceNumber, node.number};
    status.permissions = node.attributes.permissions;
    status.owner = node.attributes.owner;
    status.group = node.attributes.group;
    // A link reports the length of its target, as lstat() does; folders, pipes and devices report
    // 0.
    status.size = node.kind == FileKind::regular        ? static_cast<std::int64_t>(node.bytes.size())
                  : node.kind == FileKind::symbolicLink ? static_cast<std::int64_t>(node.target.size())
                                                        : 0;
    return status;
}

}  // namespace

std::optional<FileStatus> MemoryFileServices::statusOfPath(const std::string& path, bool followLinks) const
{
    const std::optional<Lookup> found = lookUp(currentFolder_, path, followLinks);
    if (!found || !found->node)
        return std::nullopt;
    return statusFor(*found->node);
}

std::optional<DosStamp> MemoryFileServices::stampOf(const std::string& path) const
{
    const std::optional<Lookup> found = lookUp(currentFolder_, path, true);
    if (!found || !found->node)
        return std::nullopt;
    return found->node->attributes.stamp;
}

std::vector<std::string> MemoryFileServices::namesIn(const std::string& path) const
{
    // The result is empty both for an empty folder and for a path that is no folder.
    std::vector<std::string> names;
    const std::optional<Lookup> found = lookUp(currentFolder_, path, true);
    if (found && found->node && found->node->kind == FileKind::folder) {
        for (const auto& entry : found->node->entries)
            names.push_back(entry.first);
    }
    return names;
}

// ---- power ----------------------------------------------------------------

bool MemoryFileServices::change()
{
    // The reason of a call that fails for want of power, or for any other.
    errno = EIO;
    if (powerCut_)
        return false;
    // The change on which the cut falls fails as well. With cutAt_ at 3, changes 1 and 2 go
    // through, the third turns the power off and returns false, and later ones return above
    // without being counted. With cutAt_ at 0 there is no cut.
    ++changes_;
    if (cutAt_ > 0 && changes_ >= cutAt_)
        powerCut_ = true;
    return !powerCut_;
}

// Makes the live state durable for everything reachable from the root or from an open handle, as
// if all of it had been flushed. Removals become final too, since the durable entries are replaced
// as a whole.
void MemoryFileServices::settle()
{
    std::set<const Node*> seen;
    std::vector<NodePtr> pending{root_};
    for (const auto& open : handles_)
        pending.push_back(open.second.node);
    while (!pending.empty()) {
        NodePtr node = pending.back();
        pending.pop_back();
        // A node can be reached by several names and handles; it is handled once, at the first.
        if (!seen.insert(node.get()).second)
            continue;
        node->durableAttributes = node->attributes;
        node->durableBytes = node->bytes;
        node->durableEntries = node->entries;
        for (const auto& entry : node->entries)
            pending.push_back(entry.second);
    }
}

void MemoryFileServices::rebootAfterPowerCut(NamesSurvive names, UnflushedBytes bytes)
{
    // Files with no name left go with their handles.
    handles_.clear();
    // Nodes are visited once each, and the set later shows whether the current folder still
    // exists.
    std::set<const Node*> seen;
    std::vector<NodePtr> pending{root_};
    while (!pending.empty()) {
        NodePtr node = pending.back();
        pending.pop_back();
        if (!seen.insert(node.get()).second)
            continue;
        node->attributes = node->durableAttributes;
        if (node->kind == FileKind::folder) {
            // Put back before the children are queued, so the walk follows the names as they stand
            // after the reboot. A file removed without a folder flush is thereby found again,
            // while a new one whose name was not flushed drops out. With the other choice the live
            // names are kept.
            if (names == NamesSurvive::asLastFlushed)
                node->entries = node->durableEntries;
            // What is left now counts as being on the disk, so a second cut does not go back
            // beyond this one.
            node->durableEntries = node->entries;
            for (const auto& entry : node->entries) {
                // A move changes the parent at once. If the entries went back to the old place,
                // the parent has to follow, or ".." would lead to the folder the move aimed at.
                if (entry.second->kind == FileKind::folder)
                    entry.second->parent = node;
                pending.push_back(entry.second);
            }
        } else if (node->kind == FileKind::regular) {
            // Garbage strikes only files whose live bytes differ from the flushed ones, and then
            // the whole file at its live length: 4 flushed bytes grown to 10 become 10 garbage
            // bytes. This must come before the next assignment, which overwrites the live bytes.
            // In the other mode the file returns to its last flush, and is empty if it had none.
            if (bytes == UnflushedBytes::garbage && node->bytes != node->durableBytes)
                node->durableBytes = garbageBytes(node->bytes.size(), node->number);
            node->bytes = node->durableBytes;
        }
    }
    // The current folder may have lost its name in the cut; relative paths then start at the root.
    if (!seen.count(currentFolder_.get()))
        currentFolder_ = root_;
    // The planned cut is used up, so the code that runs after the reboot has power. changes_ keeps
    // its count.
    cutAt_ = 0;
    powerCut_ = false;
}

// ---- handles ----------------------------------------------------------------

FileHandle MemoryFileServices::addHandle(NodePtr node, bool writable)
{
    FileHandle handle = firstHandle;
    // Takes the lowest free number, as POSIX does, so a closed handle's number soon stands for
    // another file.
    while (handles_.count(handle))
        ++handle;
    handles_[handle] = OpenFile{std::move(node), 0, writable};
    return handle;
}

// The pointer leads into handles_, so it must not be used once the handle is closed.
MemoryFileServices::OpenFile* MemoryFileServices::openFile(FileHandle handle)
{
    const auto found = handles_.find(handle);
    return found == handles_.end() ? nullptr : &found->second;
}

// Null for an unknown handle and for one that is no folder. lookUp() answers a null start with an
// empty result, so most callers can pass this on unchecked.
MemoryFileServices::NodePtr MemoryFileServices::folderOf(FolderHandle folder)
{
    const OpenFile* open = openFile(folder);
    return open && open->node->kind == FileKind::folder ? open->node : nullptr;
}

std::string MemoryFileServices::hiddenName()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = ".kestrova-";
    // sizeof counts the string's closing zero too; less one, the index stays within the 36 letters
    // and digits.
    for (int i = 0; i < 10; ++i)
        name += letters[nameRandom_() % (sizeof letters - 1)];
    return name + ".part";
}

// ---- by path ------------------------------------------------------------------

Opened MemoryFileServices::createFile(const std::string& path)
{
    const FileHandle handle = createHandle(path);
    return Opened{handle, handle < 0 ? EACCES : 0};
}

FileHandle MemoryFileServices::createHandle(const std::string& path)
{
    if (!change())
        return -1;
    const std::optional<Lookup> found = lookUp(currentFolder_, path, true);
    if (!found || found->name.empty())
        return -1;
    if (NodePtr node = found->node) {
        // The handle will both read and write, hence 6. An existing file needs rights on itself, a
        // new one write permission on its folder.
        if (node->kind == FileKind::folder || node->kind == FileKind::socket || !mayAccess(*node, 6))
            return -1;
        // Only the live bytes go: if the power fails before a flush, the former contents come
        // back. Pipes and devices have nothing to cut.
        if (node->kind == FileKind::regular)
            node->bytes.clear();
        return addHandle(node, true);
    }
    if (!mayAccess(*found->folder, 2))
        return -1;
    NodePtr node = newNode(FileKind::regular, platform::newFilePermissions());
    // The name is live only. It takes a flush of the folder, besides one of the file, to make both
    // name and contents durable.
    found->folder->entries[found->name] = node;
    return addHandle(node, true);
}

// Shared by the calls that open what exists. Opening changes nothing on the disk, so it is not
// counted. The checks go from the path to the kind of node and then to its permissions, and the
// first that fails gives the reason.
Opened MemoryFileServices::openExisting(const NodePtr& start, const std::string& path, bool writable, bool followLast)
{
    if (powerCut_)
        return Opened{-1, EIO};
    if (!start)
        return Opened{-1, EBADF};
    bool missing = false;
    const std::optional<Lookup> found = lookUp(start, path, followLast, &missing);
    // ENOENT covers two cases: a folder on the way is absent (missing), or the walk got through
    // and the last name is free (found without a node).
    if (!found || !found->node)
        return Opened{-1, missing || found ? ENOENT : ENOTDIR};
    const Node& node = *found->node;
    // Reached only when followLast is false, since a followed link never ends on a link; the
    // reason is the one O_NOFOLLOW gives.
    if (node.kind == FileKind::symbolicLink)
        return Opened{-1, ELOOP};
    if (node.kind == FileKind::socket)
        return Opened{-1, ENXIO};
    if (node.kind == FileKind::folder && writable)
        return Opened{-1, EISDIR};
    if (!mayAccess(node, writable ? 6 : 4))
        return Opened{-1, EACCES};
    return Opened{addHandle(found->node, writable), 0};
}

Opened MemoryFileServices::openReadOnly(const std::string& path) { return openExisting(currentFolder_, path, false, true); }

Opened MemoryFileServices::openReadWrite(const std::string& path) { return openExisting(currentFolder_, path, true, true); }

Opened MemoryFileServices::openReadOnlyAt(FolderHandle folder, const std::string& name)
{
    // A bad folder handle becomes a null start, reported as EBADF.
    return openExisting(folderOf(folder), name, false, false);
}

int MemoryFileServices::close(FileHandle handle)
{
    // The handle goes even when the power is off.
    if (handles_.erase(handle) == 0)
        return -1;
    // The handle is gone even when this returns -1, so the caller must not close it again. Closing
    // flushes nothing and is not counted as a change.
    return powerCut_ ? -1 : 0;
}

int MemoryFileServices::remove(const std::string& path)
{
    if (!change())
        return -1;
    const std::optional<Lookup> found = lookUp(currentFolder_, path, false);
    // The link itself is removed, not its target. Refusing folders also rules out the results
    // without a containing folder, so found->folder can be used after that test.
    if (!found || !found->node || found->node->kind == FileKind::folder || !mayAccess(*found->folder, 2))
        return -1;
    // Only the live name goes. Open handles keep the node usable, and until the folder is flushed
    // a reboot can bring the name back.
    found->folder->entries.erase(found->name);
    return 0;
}

// ---- by handle ------------------------------------------------------------------

long MemoryFileServices::read(FileHandle handle, void* buffer, std::size_t count)
{
    OpenFile* open = powerCut_ ? nullptr : openFile(handle);
    if (!open || open->node->kind == FileKind::folder)
        return -1;
    if (open->node->kind != FileKind::regular)
        return 0;  // a pipe with no writer, a device with nothing to say
    const Bytes& bytes = open->node->bytes;
    const auto size = static_cast<std::int64_t>(bytes.size());
    // Clamps to what is left: with 10 bytes, position 8 and count 5 this moves 2; at position 12
    // the difference is -2, which becomes 0, the end of the file.
    const std::int64_t moved = std::min<std::int64_t>(static_cast<std::int64_t>(count),
                                                      std::max<std::int64_t>(0, size - open->position));
    if (moved > 0)
        std::memcpy(buffer, bytes.data() + open->position, static_cast<std::size_t>(moved));
    open->position += moved;
    return static_cast<long>(moved);
}

long MemoryFileServices::write(FileHandle handle, const void* buffer, std::size_t count)
{
    if (!change())
        return -1;
    OpenFile* open = openFile(handle);
    if (!open || !open->writable || open->node->kind != FileKind::regular)
        return -1;
    Bytes& bytes = open->node->bytes;
    // With 4 bytes, position 6 and count 3 the end is 9: the file grows to 9 bytes, bytes 4 and 5
    // are zeros and the new ones start at 6. A write succeeds in full or not at all.
    const std::size_t end = static_cast<std::size_t>(open->position) + count;
    if (end > bytes.size())
        bytes.resize(end, 0);  // a gap left by a seek past the end reads as zeros
    if (count > 0)
        std::memcpy(bytes.data() + open->position, buffer, count);
    open->position = static_cast<std::int64_t>(end);
    return static_cast<long>(count);
}

// A transfer at the handle's position, moved to offset for the call and back after.
template <typename Transfer>
long MemoryFileServices::atOffset(FileHandle handle, std::int64_t offset, Transfer transfer)
{
    OpenFile* open = powerCut_ ? nullptr : openFile(handle);
    // Neither read() nor write() checks the position for being negative, so it is stopped here.
    // Such a call does not reach change(), so errno is set by hand.
    if (!open || offset < 0) {
        errno = EIO;
        return -1;
    }
    // The position is put back whether or not the transfer worked. The pointer is used again
    // afterwards, so the transfer must not close the handle.
    const std::int64_t kept = std::exchange(open->position, offset);
    const long moved = transfer();
    open->position = kept;
    return moved;
}

long MemoryFileServices::readAt(FileHandle handle, std::int64_t offset, void* buffer, std::size_t count)
{
    return atOffset(handle, offset, [&] { return read(handle, buffer, count); });
}

long MemoryFileServices::writeAt(FileHandle handle, std::int64_t offset, const void* buffer, std::size_t count)
{
    return atOffset(handle, offset, [&] { return write(handle, buffer, count); });
}

std::int64_t MemoryFileServices::seek(FileHandle handle, std::int64_t offset, SeekOrigin origin)
{
    OpenFile* open = powerCut_ ? nullptr : openFile(handle);
    if (!open)
        return -1;
    const FileKind kind = open->node->kind;
    // Devices have no position to move; the call succeeds and answers 0.
    if (kind == FileKind::characterDevice || kind == FileKind::blockDevice)
        return 0;
    if (kind != FileKind::regular)
        return -1;
    const std::int64_t base = origin == SeekOrigin::start     ? 0
                              : origin == SeekOrigin::current ? open->position
                                                              : static_cast<std::int64_t>(open->node->bytes.size());
    // Compared this way, the test needs no sum that could overflow: from position 3 an offset of
    // -4 is refused and -3 leads to 0. A position past the end is allowed, and write() fills the
    // gap.
    if (offset < -base)
        return -1;
    open->position = base + offset;
    return open->position;
}

int MemoryFileServices::truncate(FileHandle handle, std::int64_t length)
{
    if (!change())
        return -1;
    OpenFile* open = openFile(handle);
    if (!open || !open->writable || open->node->kind != FileKind::regular || length < 0)
        return -1;
    // Growing adds zeros. The handle's position stays where it is, even if that is now past the
    // end.
    open->node->bytes.resize(static_cast<std::size_t>(length), 0);
    return 0;
}

void MemoryFileServices::reserve(FileHandle, std::int64_t, std::int64_t) {}

// Starting a write-back promises nothing about the disk, so the durable bytes stay as they are
// until flushData(), and the call is not counted as a change.
void MemoryFileServices::startWriteBack(FileHandle, std::int64_t, std::int64_t) {}

int MemoryFileServices::flushData(FileHandle handle)
{
    // A cut that falls on the flush itself leaves the durable state untouched: a flush works whole
    // or not at all.
    if (!change())
        return -1;
    OpenFile* open = openFile(handle);
    if (!open)
        return -1;
    // The file's name is not part of this. It belongs to the folder, and flushFolder() makes it
    // durable.
    Node& node = *open->node;
    node.durableAttributes = node.attributes;
    node.durableBytes = node.bytes;
    // As with a real flush of a folder's handle, its entries go too.
    node.durableEntries = node.entries;
    return 0;
}

std::optional<FileStatus> MemoryFileServices::statusOf(FileHandle handle)
{
    const OpenFile* open = powerCut_ ? nullptr : openFile(handle);
    if (!open)
        return std::nullopt;
    return statusFor(*open->node);
}

int MemoryFileServices::setPermissions(FileHandle handle, std::uint32_t permissions)
{
    if (!change())
        return -1;
    OpenFile* open = openFile(handle);
    if (!open || (!privileged_ && open->node->attributes.owner != userId))
        return -1;
    // Keeps the nine permission bits and the three special ones above them, and drops any file
    // type bits.
    open->node->attributes.permissions = permissions & 07777;
    return 0;
}

int MemoryFileServices::setOwner(FileHandle handle, std::uint32_t owner, std::uint32_t group)
{
    if (!change())
        return -1;
    OpenFile* open = openFile(handle);
    if (!open)
        return -1;
    Node::Attributes& attributes = open->node->attributes;
    if (!privileged_ && attributes.owner != userId)
        return -1;
    // An ordinary user may change the group of their own file, but not give it away.
    attributes.group = group;
    if (!privileged_ && owner != attributes.owner)
        return -1;
    attributes.owner = owner;
    return 0;
}

std::optional<DosStamp> MemoryFileServices::getStamp(FileHandle handle)
{
    const OpenFile* open = powerCut_ ? nullptr : openFile(handle);
    if (!open)
        return std::nullopt;
    return open->node->attributes.stamp;
}

int MemoryFileServices::setStamp(FileHandle handle, DosStamp stamp)
{
    if (!change())
        return -1;
    OpenFile* open = openFile(handle);
    if (!open || !validStamp(stamp))
        return -1;
    open->node->attributes.stamp = stamp;
    return 0;
}

// ---- folder listings ------------------------------------------------------------

std::optional<platform::FolderEntry> MemoryFileServices::entryIn(const NodePtr& folder, const std::string& name) const
{
    const std::optional<Lookup> named = lookUp(folder, name, false);
    if (!named || !named->node)
        return std::nullopt;
    const std::optional<Lookup> target = lookUp(folder, name, true);
    const NodePtr node = target ? target->node : nullptr;
    if (!node)
        return platform::FolderEntry{name, FileKind::symbolicLink, 0};
    const std::int64_t size = node->kind == FileKind::regular ? static_cast<std::int64_t>(node->bytes.size()) : 0;
    return platform::FolderEntry{name, node->kind, size};
}

std::optional<std::vector<platform::FolderEntry>> MemoryFileServices::listFolder(const std::string& path)
{
    if (powerCut_)
        return std::nullopt;
    // An empty path stands for the current folder here, while lookUp() would refuse it.
    const std::optional<Lookup> found = lookUp(currentFolder_, path.empty() ? "." : path, true);
    if (!found || !found->node || found->node->kind != FileKind::folder || !mayAccess(*found->node, 4))
        return std::nullopt;
    std::vector<platform::FolderEntry> entries;
    for (const auto& entry : found->node->entries) {
        if (std::optional<platform::FolderEntry> listed = entryIn(found->node, entry.first))
            entries.push_back(std::move(*listed));
    }
    return entries;
}

std::optional<platform::FolderEntry> MemoryFileServices::folderEntry(const std::string& path, const std::string& name)
{
    if (powerCut_)
        return std::nullopt;
    const std::optional<Lookup> found = lookUp(currentFolder_, path.empty() ? "." : path, true);
    if (!found || !found->node || found->node->kind != FileKind::folder)
        return std::nullopt;
    // No read permission is asked for, unlike in listFolder(), since a known name is looked up and
    // the folder is not listed.
    return entryIn(found->node, name);
}

// ---- by folder handle ------------------------------------------------------------

FolderHandle MemoryFileServices::openFolder(const std::string& path)
{
    if (powerCut_)
        return -1;
    const std::optional<Lookup> found = lookUp(currentFolder_, path, true);
    if (!found || !found->node || found->node->kind != FileKind::folder)
        return -1;
    // Folder handles share numbers and table with file handles, so close() releases them too.
    return addHandle(found->node, false);
}

int MemoryFileServices::flushFolder(FolderHandle folder)
{
    if (!change())
        return -1;
    const NodePtr node = folderOf(folder);
    if (!node)
        return -1;
    // Makes the names in this one folder durable, not the contents or attributes of the files.
    // After a move between two folders both need a flush.
    node->durableEntries = node->entries;
    return 0;
}

std::optional<FileStatus> MemoryFileServices::statusAt(FolderHandle folder, const std::string& name, bool followLinks)
{
    // After a cut the start is null, the lookup fails and the result is empty, with no further
    // check.
    const NodePtr start = powerCut_ ? nullptr : folderOf(folder);
    const std::optional<Lookup> found = lookUp(start, name, followLinks);
    if (!found || !found->node)
        return std::nullopt;
    return statusFor(*found->node);
}

std::optional<platform::LinkEnd> MemoryFileServices::followLinksAt(FolderHandle folder, const std::string& name)
{
    const NodePtr start = powerCut_ ? nullptr : folderOf(folder);
    const std::optional<Lookup> found = lookUp(start, name, true);
    // The end must exist and have a name of its own; a link to "/" or ".." has no containing
    // folder to report.
    if (!found || !found->node || found->name.empty())
        return std::nullopt;
    // This opens a new handle on the folder that holds the link's end, and the caller has to close
    // it.
    return platform::LinkEnd{addHandle(found->folder, false), found->name};
}

FileHandle MemoryFileServices::createTemporaryAt(FolderHandle folder, std::string& nameOut)
{
    if (!change())
        return -1;
    const NodePtr node = folderOf(folder);
    if (!node || !mayAccess(*node, 2))
        return -1;
    // A name already in use is drawn again; the limit keeps the loop finite. nameOut is set only
    // on success.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = hiddenName();
        if (node->entries.count(name))
            continue;
        NodePtr file = newNode(FileKind::regular, 0600);
        node->entries[name] = file;
        nameOut = name;
        return addHandle(file, true);
    }
    return -1;
}

FileHandle MemoryFileServices::createUnnamedAt(FolderHandle folder)
{
    // change() comes first, so a refused call still counts as a change and keeps the numbering the
    // same.
    if (!change() || refuseUnnamed_)
        return -1;
    const NodePtr node = folderOf(folder);
    if (!node || !mayAccess(*node, 2))
        return -1;
    // Only the handle holds this node. Unless it is given a name, closing the handle or a reboot
    // frees it.
    return addHandle(newNode(FileKind::regular, platform::newFilePermissions()), true);
}

RenameOutcome MemoryFileServices::nameUnnamedAt(FileHandle handle, FolderHandle folder, const std::string& name)
{
    if (!change())
        return RenameOutcome::failed;
    const OpenFile* open = openFile(handle);
    const std::optional<Lookup> found = lookUp(folderOf(folder), name, false);
    if (!open || open->node->kind != FileKind::regular || !found || found->name.empty())
        return RenameOutcome::failed;
    // An existing name is not replaced but reported, so the caller can choose another.
    if (found->node)
        return RenameOutcome::nameTaken;
    if (!mayAccess(*found->folder, 2))
        return RenameOutcome::failed;
    // Name and handle now share the node, so later writes through the handle show under the name.
    // The name is lost in a cut unless the folder is flushed.
    found->folder->entries[found->name] = open->node;
    return RenameOutcome::renamed;
}

int MemoryFileServices::nameUnnamedTemporaryAt(FileHandle handle, FolderHandle folder, std::string& nameOut)
{
    if (!change())
        return -1;
    const OpenFile* open = openFile(handle);
    const NodePtr node = folderOf(folder);
    if (!open || open->node->kind != FileKind::regular || !node || !mayAccess(*node, 2))
        return -1;
    // The name is drawn here, so a taken one leads to another try instead of nameTaken.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = hiddenName();
        if (node->entries.count(name))
            continue;
        node->entries[name] = open->node;
        nameOut = name;
        return 0;
    }
    return -1;
}

int MemoryFileServices::removeAt(FolderHandle folder, const std::string& name)
{
    if (!change())
        return -1;
    const std::optional<Lookup> found = lookUp(folderOf(folder), name, false);
    if (!found || !found->node || found->node->kind == FileKind::folder || !mayAccess(*found->folder, 2))
        return -1;
    found->folder->entries.erase(found->name);
    return 0;
}

int MemoryFileServices::makeFolderAt(FolderHandle folder, const std::string& name)
{
    if (!change())
        return -1;
    const std::optional<Lookup> found = lookUp(folderOf(folder), name, false);
    // Replaces the EIO that change() left, so the caller can tell an existing name from other
    // failures.
    if (found && found->node)
        errno = EEXIST;
    if (!found || found->name.empty() || found->node || !mayAccess(*found->folder, 2))
        return -1;
    found->folder->entries[found->name] = newNode(FileKind::folder, 0755);
    return 0;
}

// Shared by both renames; they call change() once beforehand, so a cut falls before the whole move
// and never between its steps. Links are moved themselves, not their targets.
RenameOutcome MemoryFileServices::moveEntry(FolderHandle folder, const std::string& from, const std::string& to,
                                            bool replace)
{
    const NodePtr start = folderOf(folder);
    const std::optional<Lookup> source = lookUp(start, from, false);
    const std::optional<Lookup> target = lookUp(start, to, false);
    if (!source || !target || source->name.empty() || target->name.empty() || !source->node)
        return RenameOutcome::failed;
    const NodePtr node = source->node;
    if (target->node) {
        if (!replace)
            return RenameOutcome::nameTaken;
        if (target->node == node)
            return RenameOutcome::renamed;  // two names of one file: nothing to do
        const bool targetIsFolder = target->node->kind == FileKind::folder;
        // A folder may replace only an empty folder, and a file only something that is no folder.
        if (targetIsFolder != (node->kind == FileKind::folder) || (targetIsFolder && !target->node->entries.empty()))
            return RenameOutcome::failed;
    }
    if (!mayAccess(*source->folder, 2) || !mayAccess(*target->folder, 2))
        return RenameOutcome::failed;
    if (node->kind == FileKind::folder) {
        // A folder may not go inside itself.
        for (NodePtr above = target->folder; above != root_; above = parentOf(above)) {
            if (above == node)
                return RenameOutcome::failed;
        }
        // Set only once the walk has passed, because a refused move has to leave the parent as it
        // was.
        node->parent = target->folder;
    }
    // Both changes are live only. Within one folder a single flush makes them durable together.
    source->folder->entries.erase(source->name);
    target->folder->entries[target->name] = node;
    return RenameOutcome::renamed;
}

int MemoryFileServices::renameAt(FolderHandle folder, const std::string& from, const std::string& to)
{
    if (!change())
        return -1;
    return moveEntry(folder, from, to, true) == RenameOutcome::renamed ? 0 : -1;
}

RenameOutcome MemoryFileServices::renameIfFreeAt(FolderHandle folder, const std::string& from, const std::string& to)
{
    if (!change())
        return RenameOutcome::failed;
    return moveEntry(folder, from, to, false);
}

int MemoryFileServices::exchangeAt(FolderHandle folder, const std::string& from, const std::string& to)
{
    if (!change())
        return -1;
    const NodePtr start = folderOf(folder);
    const std::optional<Lookup> one = lookUp(start, from, false);
    const std::optional<Lookup> other = lookUp(start, to, false);
    if (!one || !other || !one->node || !other->node || one->name.empty() || other->name.empty() ||
        !mayAccess(*one->folder, 2) || !mayAccess(*other->folder, 2))
        return -1;
    // The two lookups keep both nodes alive, so no third variable is needed while the entries are
    // overwritten.
    one->folder->entries[one->name] = other->node;
    other->folder->entries[other->name] = one->node;
    // Each folder now hangs where the other node was, so ".." has to lead there; within one folder
    // this changes nothing.
    if (one->node->kind == FileKind::folder)
        one->node->parent = other->folder;
    if (other->node->kind == FileKind::folder)
        other->node->parent = one->folder;
    return 0;
}

}  // namespace kestrova::testing
