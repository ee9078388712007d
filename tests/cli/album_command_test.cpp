// The real command, run as a child process, over real files.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include <gtest/gtest.h>

#include "album_command_fixture.h"
#include "support/album_bytes.h"

namespace kestrova::testing {
namespace {

std::string hex8(std::uint32_t value)
{
    // A 32-bit value needs at most eight digits and the closing zero, so 16 bytes are enough.
    // Leading zeros are kept: 0x66 becomes 00000066.
    char text[16];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

// A file's modification time as its DOS stamp shows it: local time.
std::string localStamp(std::time_t when)
{
    // The expected text is made in this process's time zone, so the child process has to run in
    // the same zone for the two to agree.
    std::tm local{};
    ::localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}


struct Photo {
    std::string name;
    Bytes data;
    // Must be an even number of seconds: a DOS stamp counts in steps of two, so an odd time would
    // not come back the same after extraction.
    std::time_t modified;
};

TEST_F(AlbumCommand, CreateListTestExtractRoundTrip)
{
    const std::vector<Photo> photos = {
        {"A.GIF", randomBytes(20000, 1), 1700000000},
        {"BUFFER.GIF", randomBytes(16384, 2), 1600000002},
        {"EMPTY.GIF", {}, 1500000004},
        {"lower.gif", textBytes("abc"), 1400000006},
    };
    std::vector<std::string> arguments = {"create", "TRIP.ALB"};
    for (const Photo& photo : photos) {
        writeFile(folder.file(photo.name), photo.data);
        setModificationTime(folder.file(photo.name), photo.modified);
        arguments.push_back(photo.name);
    }
    // An older file of the album's name is replaced.
    writeFile(folder.file("TRIP.ALB"), textBytes("an older album"));

    const CommandOutcome created = run(arguments);
    EXPECT_EQ(created.exitStatus, success) << created.err;
    // Joining the two streams checks in one step that both are empty, and a failure prints
    // whatever was said.
    EXPECT_EQ(created.out + created.err, "");
    EXPECT_FALSE(holdsHiddenFile(folder));

    const CommandOutcome listed = run({"list", "TRIP.ALB"});
    EXPECT_EQ(listed.exitStatus, success) << listed.err;
    std::string expected;
    // One line for each photo, in the order the names were given to create, with tabs between
    // name, size, stamp and sum.
    for (const Photo& photo : photos)
        expected += photo.name + "\t" + std::to_string(photo.data.size()) + "\t" + localStamp(photo.modified) + "\t" +
                    hex8(plainSum(photo.data)) + "\n";
    EXPECT_EQ(listed.out, expected);
    EXPECT_EQ(listed.err, "");

    // Kept to show that test only reads: the album must be the same, byte for byte, afterwards.
    const Bytes albumBefore = readFile(folder.file("TRIP.ALB"));
    const CommandOutcome tested = run({"test", "TRIP.ALB"});
    EXPECT_EQ(tested.exitStatus, success) << tested.err;
    EXPECT_EQ(tested.out + tested.err, "");
    EXPECT_EQ(readFile(folder.file("TRIP.ALB")), albumBefore);

    // Into a named folder, and into the current directory by default.
    ScratchDir named;
    ScratchDir current;
    const CommandOutcome intoNamed = run({"extract", "TRIP.ALB", named.path()});
    // Runs in another directory than the album's, so the album needs its full path. With no folder
    // argument the photos land where the command runs.
    const CommandOutcome intoCurrent = runAlbumCommand({"extract", folder.file("TRIP.ALB")}, current.path());
    for (const CommandOutcome* extracted : {&intoNamed, &intoCurrent}) {
        EXPECT_TRUE(extracted->ended);
        EXPECT_EQ(extracted->exitStatus, success) << extracted->err;
        EXPECT_EQ(extracted->out + extracted->err, "");
    }
    for (const ScratchDir* out : {&named, &current}) {
        // The whole set of names is compared, so a leftover temporary file would fail here as
        // well.
        EXPECT_EQ(out->names(), (std::vector<std::string>{"A.GIF", "BUFFER.GIF", "EMPTY.GIF", "lower.gif"}));
        for (const Photo& photo : photos) {
            EXPECT_EQ(readFile(out->file(photo.name)), photo.data) << photo.name;
            EXPECT_EQ(modificationTime(out->file(photo.name)), photo.modified) << photo.name;
        }
    }
}

// Three photos, one of them damaged in the way the case says.
struct Damage {
    std::string label;
    // Changes the album in place. A plain function pointer is enough because the lambdas in the
    // table capture nothing.
    void (*apply)(Bytes& album);
    // The only photo that may be reported; the other two have to come out whole.
    std::string damagedPhoto;
};

const std::vector<CraftedPhoto> threePhotos = {
    {"P1.GIF", randomBytes(3000, 11)},
    {"P2.GIF", randomBytes(17000, 12)},
    {"P3.GIF", randomBytes(5000, 13)},
};

// Entries count from 0, so index 1 is P2.GIF. Its 17000 bytes are what let the changed byte at
// 16500 fall inside the photo; a shorter P2 would move the damage elsewhere. Cutting one byte off
// the end touches only P3.GIF, the last photo stored.
const Damage damages[] = {
    {"ChangedByte", [](Bytes& album) { album[entryOffsetOf(album, 1) + 128 + 16500] ^= 0x01; }, "P2.GIF"},
    {"CutLastPhoto", [](Bytes& album) { album.resize(album.size() - 1); }, "P3.GIF"},
    {"EntryNotAtItsOffset", [](Bytes& album) { put32(album, entryOffsetOf(album, 1) + 90, 128); }, "P2.GIF"},
};

// GoogleTest finds this through the type's namespace. Without it a failing case would be shown as
// the raw bytes of the struct.
void PrintTo(const Damage& c, std::ostream* os) { *os << c.label; }

// AlbumCommand is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DamagedAlbum : public AlbumCommand, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedAlbum, TestNamesTheDamagedPhotoAndExtractWritesTheSoundOnes)
{
    Bytes album = craftAlbum(threePhotos);
    GetParam().apply(album);
    writeFile(folder.file("DAMAGED.ALB"), album);
    const std::string& bad = GetParam().damagedPhoto;

    const CommandOutcome tested = run({"test", "DAMAGED.ALB"});
    EXPECT_EQ(tested.exitStatus, photoFailed);
    EXPECT_EQ(tested.out, "");
    // Compares two truth values, so it demands both that the damaged photo is named and that the
    // sound ones are not.
    for (const CraftedPhoto& photo : threePhotos)
        EXPECT_EQ(tested.err.find("'" + photo.name + "'") != std::string::npos, photo.name == bad) << tested.err;

    // A file that already has the damaged photo's name is left as it was.
    ScratchDir out;
    writeFile(out.file(bad), textBytes("kept"));
    const CommandOutcome extracted = run({"extract", "DAMAGED.ALB", out.path()});
    EXPECT_EQ(extracted.exitStatus, photoFailed);
    EXPECT_NE(extracted.err.find("'" + bad + "' not extracted: it is damaged"), std::string::npos) << extracted.err;
    // All three names are present although only two photos were extracted: the damaged one's name
    // belongs to the file put there beforehand.
    EXPECT_EQ(out.names(), (std::vector<std::string>{"P1.GIF", "P2.GIF", "P3.GIF"}));
    for (const CraftedPhoto& photo : threePhotos)
        EXPECT_EQ(readFile(out.file(photo.name)), photo.name == bad ? textBytes("kept") : photo.data) << photo.name;
    EXPECT_EQ(readFile(folder.file("DAMAGED.ALB")), album);
}

// The label becomes part of the test's name, so it has to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Damages, DamagedAlbum, ::testing::ValuesIn(damages),
                         [](const auto& info) { return info.param.label; });

struct RefusedPhoto {
    std::string label;
    std::string name;
    // Puts whatever is to be refused into the folder under that name; for the missing photo it
    // does nothing.
    void (*make)(const ScratchDir& folder, const std::string& name);
    // The text expected directly after "cannot add 'NAME': ".
    std::string reason;
};

// LONGERNAME1.GIF has 11 + 4 = 15 characters, two over the limit, and is otherwise an ordinary
// file, so only its name can be the reason.
const RefusedPhoto refusedPhotos[] = {
    {"Missing", "MISSING.GIF", [](const ScratchDir&, const std::string&) {}, "no such file"},
    {"Directory", "FOLDER.GIF",
     [](const ScratchDir& folder, const std::string& name) { std::filesystem::create_directory(folder.file(name)); },
     "not a regular file"},
    {"NameTooLong", "LONGERNAME1.GIF",
     [](const ScratchDir& folder, const std::string& name) { writeFile(folder.file(name), randomBytes(100, 3)); },
     "its name is longer than 13 characters"},
};

void PrintTo(const RefusedPhoto& c, std::ostream* os) { *os << c.label; }

class CreateRefusingPhoto : public AlbumCommand, public ::testing::WithParamInterface<RefusedPhoto> {};

TEST_P(CreateRefusingPhoto, LeavesTheExistingAlbumByteForByteAndNoTemporaryFile)
{
    const Bytes oldAlbum = craftAlbum({{"OLD.GIF", randomBytes(4000, 4)}});
    writeFile(folder.file("KEEP.ALB"), oldAlbum);
    writeFile(folder.file("GOOD.GIF"), randomBytes(30000, 5));
    GetParam().make(folder, GetParam().name);
    // Taken after make(), so that the folder or long-named file it creates counts as part of the
    // starting state.
    const std::vector<std::string> namesBefore = folder.names();

    // The refused photo stands between two good ones, so the old album must survive even though
    // the first photo could be added.
    const CommandOutcome created = run({"create", "KEEP.ALB", "GOOD.GIF", GetParam().name, "GOOD.GIF"});
    EXPECT_EQ(created.exitStatus, photoFailed);
    EXPECT_EQ(created.out, "");
    EXPECT_NE(created.err.find("cannot add '" + GetParam().name + "': " + GetParam().reason), std::string::npos)
        << created.err;
    EXPECT_EQ(readFile(folder.file("KEEP.ALB")), oldAlbum);
    EXPECT_EQ(folder.names(), namesBefore);
}

INSTANTIATE_TEST_SUITE_P(Photos, CreateRefusingPhoto, ::testing::ValuesIn(refusedPhotos),
                         [](const auto& info) { return info.param.label; });

TEST_F(AlbumCommand, CreateInAMissingFolderCannotOpen)
{
    writeFile(folder.file("A.GIF"), randomBytes(10, 6));
    const CommandOutcome created = run({"create", "NOWHERE/NEW.ALB", "A.GIF"});
    EXPECT_EQ(created.exitStatus, cannotOpen);
    EXPECT_NE(created.err.find("cannot create 'NOWHERE/NEW.ALB'"), std::string::npos) << created.err;
    // Neither the missing folder nor part of an album has been made.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"A.GIF"});
}

// How list, test and extract each treat an album that cannot be read whole.
struct UnreadableAlbum {
    std::string label;
    // Tells a missing file from an empty one, as both have no bytes: the first gives cannotOpen,
    // the second notAnAlbum.
    bool exists;
    Bytes bytes;
    int status;
    std::string message;
};

Bytes headerCutAt(std::size_t length)
{
    // The header announces one photo. The length has to be below the header's own, as resize()
    // would otherwise lengthen it.
    Bytes header = craftHeader(1);
    header.resize(length);
    return header;
}

Bytes albumCountingMoreThanItHolds()
{
    Bytes album = craftAlbum({{"ONLY.GIF", randomBytes(100, 7)}});
    // Raises the count from 1 to 2 while only one photo is stored, so the album claims an entry
    // beyond its end.
    put16(album, 12, 2);
    return album;
}

// The status shows how far reading got: no file, a file that does not begin as an album, or an
// album that is cut short or counts wrongly. 512 is one above the 511 photos that can be read. The
// table is built before main() runs, so the helpers that make its bytes must not need anything set
// up later.
const UnreadableAlbum unreadableAlbums[] = {
    {"Missing", false, {}, cannotOpen, "cannot open 'THE.ALB': no such file"},
    {"NotAnAlbum", true, textBytes("GIF89a and then some"), notAnAlbum, "'THE.ALB' is not an album"},
    {"MagicWithoutItsZero", true, textBytes("ZEPHALX"), notAnAlbum, "'THE.ALB' is not an album"},
    {"Empty", true, {}, notAnAlbum, "'THE.ALB' is not an album"},
    {"CountsMoreThanItHolds", true, albumCountingMoreThanItHolds(), photoFailed, "'THE.ALB' is damaged"},
    {"CutInsideTheHeader", true, headerCutAt(100), photoFailed,
     "'THE.ALB' is damaged"},
    {"CountsTooManyToRead", true, craftHeader(512), photoFailed, "more than 511 photos"},
};

void PrintTo(const UnreadableAlbum& c, std::ostream* os) { *os << c.label; }

class AlbumThatCannotBeRead : public AlbumCommand, public ::testing::WithParamInterface<UnreadableAlbum> {};

TEST_P(AlbumThatCannotBeRead, EveryReadingCommandGivesItsStatus)
{
    if (GetParam().exists)
        writeFile(folder.file("THE.ALB"), GetParam().bytes);
    // Taken once the album is in place. Extract is given no folder and so would write right here,
    // where any new name shows up.
    const std::vector<std::string> namesBefore = folder.names();
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"list", "THE.ALB"}, {"test", "THE.ALB"}, {"extract", "THE.ALB"}}) {
        SCOPED_TRACE(arguments.front());
        const CommandOutcome outcome = run(arguments);
        EXPECT_EQ(outcome.exitStatus, GetParam().status);
        EXPECT_EQ(outcome.out, "");
        EXPECT_NE(outcome.err.find(GetParam().message), std::string::npos) << outcome.err;
        EXPECT_EQ(folder.names(), namesBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(Albums, AlbumThatCannotBeRead, ::testing::ValuesIn(unreadableAlbums),
                         [](const auto& info) { return info.param.label; });

TEST_F(AlbumCommand, AlbumWithNoPhotosIsNoFailure)
{
    // A header that counts no photos is a valid album, unlike a file of no bytes, which is refused
    // as not being one.
    writeFile(folder.file("EMPTY.ALB"), craftHeader(0));
    for (const std::string command : {"list", "test", "extract"}) {
        SCOPED_TRACE(command);
        const CommandOutcome outcome = run({command, "EMPTY.ALB"});
        EXPECT_EQ(outcome.exitStatus, success);
        EXPECT_EQ(outcome.out + outcome.err, "");
    }
    EXPECT_EQ(folder.names(), std::vector<std::string>{"EMPTY.ALB"});
}

TEST_F(AlbumCommand, HostileStoredNamesAreShownEscapedAndNeverWritten)
{
    // The first name begins with an escape sequence that clears a terminal, the second with the
    // single byte 0x9B, which can start such a sequence too. The second literal is split because
    // the hex escape would otherwise take in the digits 31 as well.
    const std::vector<CraftedPhoto> photos = {
        {"\x1b[2J.GIF", textBytes("abc")},
        {"\x9b" "31m\\.GIF", textBytes("de")},
        {"FINE.GIF", textBytes("f")},
    };
    writeFile(folder.file("HOSTILE.ALB"), craftAlbum(photos));

    // Names no extraction would write are damage to list too, shown escaped.
    const CommandOutcome listed = run({"list", "HOSTILE.ALB"});
    EXPECT_EQ(listed.exitStatus, photoFailed);
    // The sound photo is still listed on standard output while the other two go to standard error.
    // Its size is 1 and its sum 0x66, the code of the letter f.
    EXPECT_EQ(listed.out, "FINE.GIF\t1\t2025-01-12 13:26:36\t00000066\n");
    EXPECT_NE(listed.err.find("entry 1 ('\\x1b[2J.GIF') is damaged: its stored name is not a plain file name"),
              std::string::npos)
        << listed.err;
    // Entries are numbered from 1 in messages. The stored backslash is shown doubled, which keeps
    // it apart from the start of an escape; the C++ literal doubles each of them once more.
    EXPECT_NE(listed.err.find("entry 2 ('\\x9b31m\\\\.GIF') is damaged"), std::string::npos) << listed.err;

    ScratchDir out;
    const CommandOutcome extracted = run({"extract", "HOSTILE.ALB", out.path()});
    EXPECT_EQ(extracted.exitStatus, photoFailed);
    EXPECT_NE(extracted.err.find("'\\x1b[2J.GIF' not extracted: its stored name is not a plain file name"),
              std::string::npos)
        << extracted.err;
    EXPECT_NE(extracted.err.find("'\\x9b31m\\\\.GIF' not extracted"), std::string::npos) << extracted.err;
    EXPECT_EQ(out.names(), std::vector<std::string>{"FINE.GIF"});
    for (const std::string* text : {&listed.out, &listed.err, &extracted.err})
        EXPECT_TRUE(std::none_of(text->begin(), text->end(), [](char c) {
            // Where char is signed, 0x9B reads as -101; as an unsigned byte it is 155 and is
            // caught by the upper bound. Tab and newline are let through because the listing
            // itself uses them.
            const auto byte = static_cast<unsigned char>(c);
            return (byte < 0x20 && c != '\t' && c != '\n') || byte >= 0x7F;
        })) << "a raw control byte reached the terminal";
}

TEST_F(AlbumCommand, UsageErrorsGiveStatusTwoAndTheSynopsisOnStandardError)
{
    // Each case has an unknown command or the wrong number of arguments. A.ALB does not exist, so
    // getting the usage status rather than cannotOpen shows that the arguments are judged before
    // any file is opened.
    const std::vector<std::vector<std::string>> cases = {
        {}, {"frobnicate"}, {"list"}, {"list", "A.ALB", "B.ALB"}, {"test"}, {"extract"},
        {"salvage"}, {"salvage", "A.ALB", "out", "more"}, {"cat", "A.ALB"}, {"create"}, {"create", "A.ALB"},
        {"--help", "list"}, {"--version", "list"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        const CommandOutcome outcome = run(arguments);
        EXPECT_EQ(outcome.exitStatus, usageError);
        EXPECT_EQ(outcome.out, "");
        EXPECT_NE(outcome.err.find("usage: kestrova-album list ALBUM"), std::string::npos) << outcome.err;
    }
    // Even salvage, which was given a folder name, has created nothing.
    EXPECT_TRUE(folder.names().empty());
}

// Output that never reached its reader is a failure, never a success.
TEST_F(AlbumCommand, OutputThatCannotBeWrittenGivesAFailingStatus)
{
    writeFile(folder.file("THE.ALB"), craftAlbum({{"ONE.GIF", randomBytes(10, 1)}}));
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"list", "THE.ALB"}}) {
        // On Linux every write to /dev/full fails for lack of space. Short output may sit in a
        // buffer and fail only when flushed, so the command has to check that step before it picks
        // its status.
        const CommandOutcome outcome = runAlbumCommand(arguments, folder.path(), "/dev/full");
        EXPECT_TRUE(outcome.ended);
        EXPECT_EQ(outcome.exitStatus, photoFailed) << arguments.front();
        EXPECT_NE(outcome.err.find("cannot write the"), std::string::npos) << outcome.err;
    }
}

TEST_F(AlbumCommand, HelpDocumentsTheCommandsAndEveryExitStatus)
{
    for (const std::string option : {"--help", "-h"}) {
        const CommandOutcome outcome = run({option});
        EXPECT_EQ(outcome.exitStatus, success);
        // Help that was asked for goes to standard output with status 0, whereas the synopsis
        // after a usage error goes to standard error.
        EXPECT_EQ(outcome.err, "");
        // Fragments of the help text, spaces included: a change to the wording or to a status
        // number has to be made here too.
        for (const std::string text : {"create [--[no-]progress|-q] ALBUM PHOTO...",
                                        "extract [--[no-]progress|-q] ALBUM [DIR [PHOTO...]]",
                                        "salvage [--[no-]progress|-q] ALBUM [DIR]", "cat ALBUM PHOTO", "--version", "Exit status:", "  0  success",
                                        "  1  a photo", "  2  usage error", "  3  the album cannot be opened",
                                        "  4  the file is not an album"})
            EXPECT_NE(outcome.out.find(text), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace kestrova::testing
