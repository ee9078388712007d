// kestrova-fuzz-seeds FOLDER: writes the seed corpora of the fuzzing
// targets into FOLDER/albums (for the album store and the album command)
// and FOLDER/keys (for the terminal backend's key and mouse decoding):
// sound albums of several shapes, cut and altered ones, and what xterm and
// tmux send for keys and clicks.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "album/album_format.h"
#include "checks/key_input_check.h"

namespace {

namespace fs = std::filesystem;
namespace album = kestrova::album;

using Bytes = std::vector<std::uint8_t>;

struct Photo {
    std::string name;
    Bytes data;
    // Seven bits of years since 1980, four of month, five of day: 0x5A2C holds 45, 1 and 12.
    std::uint16_t date = 0x5A2C;  // 2025-01-12
    // Five bits of hour, six of minute, five of two-second steps: 0x6B52 holds 13, 26 and 18, and
    // 18 steps are 36 seconds.
    std::uint16_t time = 0x6B52;  // 13:26:36
};

// Something like a GIF: its signature, then bytes that are not all alike.
Bytes photoBytes(std::size_t size, std::uint32_t seed)
{
    static const char signature[] = "GIF89a";
    Bytes bytes;
    for (std::size_t i = 0; i < size; ++i) {
        // The seed alone decides the bytes, so each run writes the same corpus. The result is
        // taken from bit 16 up because the low bits of such a generator repeat after a short
        // period.
        seed = seed * 1103515245u + 12345u;
        bytes.push_back(i < 6 ? static_cast<std::uint8_t>(signature[i]) : static_cast<std::uint8_t>(seed >> 16));
    }
    return bytes;
}

void append(Bytes& to, const album::RecordBytes& record) { to.insert(to.end(), record.begin(), record.end()); }

// A sound album as the store's own writer lays it out.
Bytes albumOf(const std::vector<Photo>& photos, std::string_view magic = album::albumMagic)
{
    // A fixed creation time, not the clock's, keeps the seeds identical from run to run.
    album::AlbumHeader header = album::newAlbumHeader(1735689600);
    // Replaces the magic that newAlbumHeader set. The given one has to fit the header's magic
    // field, as the copy has no bound of its own.
    std::copy(magic.begin(), magic.end(), header.magic.begin());
    header.entryCount = static_cast<std::uint16_t>(photos.size());
    Bytes bytes;
    append(bytes, album::encodeHeader(header));
    for (const Photo& photo : photos) {
        album::AlbumEntry entry;
        // Names longer than an entry holds are stored cut, without their terminator.
        std::copy_n(photo.name.begin(), std::min(photo.name.size(), album::fileNameBytes), entry.fileName.begin());
        entry.dataSize = static_cast<std::int32_t>(photo.data.size());
        entry.checksum = album::byteSum(photo.data.data(), photo.data.size());
        entry.fileDate = photo.date;
        entry.fileTime = photo.time;
        // Taken before the record is appended, so it is the offset of the entry's own record and
        // not of its photo. The first entry gets recordSize, the header's length.
        entry.entryOffset = static_cast<std::int32_t>(bytes.size());
        append(bytes, album::encodeEntry(entry));
        bytes.insert(bytes.end(), photo.data.begin(), photo.data.end());
    }
    return bytes;
}

// Low byte first, the order in which the records are encoded: 512 is stored as 00 02. An offset
// outside the bytes makes at() throw instead of writing past the end.
void put16(Bytes& bytes, std::size_t offset, std::uint16_t value)
{
    bytes.at(offset) = static_cast<std::uint8_t>(value);
    bytes.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
}

void put32(Bytes& bytes, std::size_t offset, std::uint32_t value)
{
    put16(bytes, offset, static_cast<std::uint16_t>(value));
    put16(bytes, offset + 2, static_cast<std::uint16_t>(value >> 16));
}

// Field offsets, from the start of the file.
constexpr std::size_t countAt = 12;
constexpr std::size_t firstEntry = album::recordSize;
// This offset and entryOffsetAt count from the start of an entry's record, so they are added to
// firstEntry or secondEntry. They must agree with entryFields in album_format.cpp.
constexpr std::size_t dataSizeAt = 78;
constexpr std::size_t entryOffsetAt = 90;

// The name becomes the file's name, so two seeds of one folder must not share it: the later would
// overwrite the earlier.
struct Seed {
    std::string name;
    Bytes bytes;
};

// First come albums built whole, then cut copies of the four-photo album, then copies with one
// thing altered each.
std::vector<Seed> albumSeeds()
{
    const std::vector<Photo> several = {{"SUNSET.GIF", photoBytes(300, 1)},
                                        {"EMPTY.GIF", {}},
                                        {"HARBOUR.GIF", photoBytes(1000, 2)},
                                        {"DOG.GIF", photoBytes(50, 3)}};
    const Bytes sound = albumOf(several);
    // Past the header, the first record and the 300 bytes of SUNSET.GIF. If that photo's size
    // changes, this number must follow, or the edits to the second entry land elsewhere.
    const std::size_t secondEntry = firstEntry + album::recordSize + 300;

    // The name field has 14 bytes: ABCDEFGHIJ.GI takes 13 and leaves a terminator, ABCDEFGHIJKLMN
    // takes all 14. Among the stamps, 0xC000 is hour 24, 0x589F is April 31 of 2024, and 0xFF9F
    // with 0xBF7D is 2107-12-31 23:59:58, the last moment the packing can express.
    std::vector<Seed> seeds = {
        {"empty", albumOf({})},
        {"one-photo", albumOf({{"PHOTO1.GIF", photoBytes(120, 4)}})},
        {"several", sound},
        {"zero-byte-photo", albumOf({{"NOTHING.GIF", {}}})},
        {"photo-over-one-chunk", albumOf({{"BIG.GIF", photoBytes(17000, 5)}})},
        {"lower-case-magic", albumOf({{"PHOTO1.GIF", photoBytes(64, 6)}}, "zephal")},
        {"same-name-twice", albumOf({{"TWIN.GIF", photoBytes(40, 7)}, {"TWIN.GIF", photoBytes(60, 8)}})},
        {"longest-name", albumOf({{"ABCDEFGHIJ.GI", photoBytes(30, 9)}})},
        {"name-fills-field", albumOf({{"ABCDEFGHIJKLMN", photoBytes(30, 10)}})},
        {"name-with-space-and-case", albumOf({{"my photo.gif", photoBytes(30, 11)}})},
        {"name-utf8", albumOf({{"FOT\xc3\x96.GIF", photoBytes(30, 12)}})},
        {"name-terminal-controls", albumOf({{"\x1b[2J\x9b" "1m\a.GIF", photoBytes(30, 13)}})},
        {"name-parent-path", albumOf({{"../X.GIF", photoBytes(30, 14)}})},
        {"name-dot-dot", albumOf({{"..", photoBytes(30, 15)}})},
        {"name-backslash", albumOf({{"A\\B.GIF", photoBytes(30, 16)}})},
        {"name-colon", albumOf({{"C:X.GIF", photoBytes(30, 17)}})},
        {"name-empty", albumOf({{"", photoBytes(30, 18)}})},
        {"stamp-out-of-range", albumOf({{"BADDATE.GIF", photoBytes(30, 19), 0x0000, 0xC000},
                                        {"APRIL31.GIF", photoBytes(30, 20), 0x589F, 0}})},
        {"stamp-last", albumOf({{"LAST.GIF", photoBytes(30, 21), 0xFF9F, 0xBF7D}})},
    };

    // The header still counts four entries, so these eight bytes belong to none of them.
    Bytes trailing = sound;
    trailing.insert(trailing.end(), {'Z', 'E', 'P', 'H', 'A', 'L', 0, 0});
    seeds.push_back({"bytes-after-last-photo", trailing});

    // The length secondEntry + 64 stops right before the second entry's name, and sound.size() - 1
    // loses just the last photo's final byte. No length may exceed sound.size(), since the
    // iterator arithmetic below is unchecked.
    for (std::size_t length : {std::size_t{0}, std::size_t{6}, std::size_t{7}, std::size_t{127}, std::size_t{128},
                               std::size_t{200}, std::size_t{256}, secondEntry + 64, sound.size() - 1}) {
        seeds.push_back({"cut-at-" + std::to_string(length), Bytes(sound.begin(), sound.begin() + length)});
    }

    // Each change works on a fresh copy of the sound album, so alterations never add up and their
    // order does not matter.
    auto altered = [&](const std::string& name, auto change) {
        Bytes bytes = sound;
        change(bytes);
        seeds.push_back({name, bytes});
    };
    // Byte 10 of the first photo lies behind the GIF signature. The entry keeps the checksum of
    // the unchanged photo.
    altered("photo-byte-changed", [](Bytes& b) { b[firstEntry + album::recordSize + 10] ^= 0x5A; });
    // The album holds four entries, so a count of 5 promises one that would start at the end of
    // the file.
    altered("count-one-more", [](Bytes& b) { put16(b, countAt, 5); });
    altered("count-fewer", [](Bytes& b) { put16(b, countAt, 2); });
    altered("count-511", [](Bytes& b) { put16(b, countAt, 511); });
    altered("count-512", [](Bytes& b) { put16(b, countAt, 512); });
    altered("count-65535", [](Bytes& b) { put16(b, countAt, 65535); });
    // The second entry now claims to stand where the first one does.
    altered("entry-offset-elsewhere", [&](Bytes& b) { put32(b, secondEntry + entryOffsetAt, firstEntry); });
    // Read back into the signed dataSize, these four bytes are -1.
    altered("data-size-negative", [](Bytes& b) { put32(b, firstEntry + dataSizeAt, 0xFFFFFFFF); });
    // The largest value a signed 32-bit size can hold: adding any positive offset to it overflows
    // 32-bit signed arithmetic.
    altered("data-size-huge", [&](Bytes& b) { put32(b, secondEntry + dataSizeAt, 0x7FFFFFFF); });
    altered("reserved-byte-set", [](Bytes& b) { b[firstEntry + 3] = 1; });
    altered("magic-without-zero", [](Bytes& b) { b[6] = 'X'; });
    altered("magic-short", [](Bytes& b) { b[5] = 0; });
    // Damage a salvage goes through.
    altered("header-zeroed", [](Bytes& b) { std::fill_n(b.begin(), album::recordSize, 0); });
    altered("entry-zeroed", [&](Bytes& b) { std::fill_n(b.begin() + secondEntry, album::recordSize, 0); });
    // The second photo, EMPTY.GIF, has no bytes. With a size of 1100 it claims the record of
    // HARBOUR.GIF and bytes of that photo as well.
    altered("entry-data-size-grown", [&](Bytes& b) { put32(b, secondEntry + dataSizeAt, 1100); });
    altered("junk-after-last-photo", [](Bytes& b) { b.insert(b.end(), 300, 0xA5); });
    // The entries of the second copy keep offsets counted from their own header, so in the joined
    // file each is too small by sound.size().
    altered("album-twice", [&](Bytes& b) { b.insert(b.end(), sound.begin(), sound.end()); });
    return seeds;
}

std::vector<Seed> keySeeds()
{
    // A plain literal becomes a string only up to its first zero byte, hence the explicit length
    // of 6 in x10-mouse-low-bytes. Literals are split after an escape such as \x1b where the next
    // letter is a hex digit, which the escape would otherwise swallow. The x10 seeds add 32 to
    // each value: a space is button 0, + is column 11 and & is row 6, the cell that sgr-mouse-left
    // names in decimal.
    auto text = [](const char* name, std::string bytes) { return Seed{name, Bytes(bytes.begin(), bytes.end())}; };
    return {
        text("printable", "hello World 123 ~!{}|"),
        text("controls", "\t\r\n\b\x7f\x01\x1a"),
        text("esc-alone", "\x1b"),
        text("esc-twice", "\x1b\x1b"),
        text("alt-letters", "\x1b" "b\x1b" "B\x1b" "c\x1b" "n\x1b" "y\x1b" "o\x1b" "1"),
        text("arrows-normal", "\x1b[A\x1b[B\x1b[C\x1b[D"),
        text("arrows-application", "\x1bOA\x1bOB\x1bOC\x1bOD"),
        text("home-end-xterm", "\x1bOH\x1bOF\x1b[H\x1b[F"),
        text("home-end-tmux", "\x1b[1~\x1b[4~"),
        text("home-end-rxvt", "\x1b[7~\x1b[8~"),
        text("insert-delete", "\x1b[2~\x1b[3~"),
        text("shift-tab", "\x1b[Z"),
        text("ctrl-keys", "\x1b[1;5D\x1b[1;5C\x1b[1;5F"),
        text("keypad-enter", "\x1bOM"),
        text("function-keys", "\x1bOP\x1bOQ\x1b[15~\x1b[24~"),
        text("modified-arrows", "\x1b[1;2A\x1b[1;3C\x1b[1;6D"),
        text("sgr-mouse-left", "\x1b[<0;11;6M\x1b[<0;11;6m"),
        text("sgr-mouse-right", "\x1b[<2;11;6M\x1b[<2;11;6m"),
        text("sgr-mouse-wheel", "\x1b[<64;11;6M\x1b[<65;11;6M"),
        text("sgr-mouse-far", "\x1b[<0;999;999M\x1b[<0;999;999m"),
        text("sgr-mouse-origin", "\x1b[<0;0;0M\x1b[<0;0;0m"),
        text("x10-mouse-left", "\x1b[M +&\x1b[M#+&"),
        text("x10-mouse-right", "\x1b[M\"+&\x1b[M#+&"),
        text("x10-mouse-low-bytes", std::string("\x1b[M#\x00\x00", 6)),
        text("urxvt-mouse", "\x1b[32;10;5M\x1b[35;10;5M"),
        text("utf8-text", "\xc3\xa4\xc3\xb6\xe2\x82\xac\xf0\x9f\x98\x80"),
        text("meta-letters-utf8", "\xc3\xa2\xc3\x83\xc3\xaf"),
        text("eight-bit-bytes", "\xe2\xe3\x9b" "A\xff"),
        text("invalid-utf8", "\xc3\x28\xa0\xa1\xf0\x28\x8c\x28"),
        text("bracketed-paste", "\x1b[200~paste\x1b[201~"),
        text("focus-events", "\x1b[I\x1b[O"),
        text("cut-sequences", "\x1b[\x1b[1;\x1b[<0;1\x1bO"),
        text("long-parameters", "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16m"),
    };
}

// Each key seed once for every terminal type, chosen by its first byte.
std::vector<Seed> onEveryTerminalType(const std::vector<Seed>& typed)
{
    std::vector<Seed> seeds;
    for (std::size_t type = 0; type < std::size(kestrova::fuzz::terminalTypes); ++type) {
        for (const Seed& seed : typed) {
            // The byte is an index into terminalTypes, so reordering that list changes which
            // terminal an already written seed selects.
            Bytes bytes{static_cast<std::uint8_t>(type)};
            bytes.insert(bytes.end(), seed.bytes.begin(), seed.bytes.end());
            seeds.push_back({seed.name + "." + kestrova::fuzz::terminalTypes[type], bytes});
        }
    }
    return seeds;
}

// Stops at the first file that fails and leaves those already written in place.
bool writeSeeds(const fs::path& folder, const std::vector<Seed>& seeds)
{
    std::error_code error;
    // The error is not examined here: in a folder that could not be made, the first file fails to
    // open and is reported below.
    fs::create_directories(folder, error);
    for (const Seed& seed : seeds) {
        std::ofstream out(folder / seed.name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(seed.bytes.data()), static_cast<std::streamsize>(seed.bytes.size()));
        // Flushing brings out a write error while it can still be reported, since the destructor
        // would drop it. A failed open shows here too, as the stream is already in a failed state.
        if (!out.flush()) {
            std::fprintf(stderr, "kestrova-fuzz-seeds: cannot write %s\n", (folder / seed.name).c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: kestrova-fuzz-seeds FOLDER\n", stderr);
        return 2;
    }
    const fs::path folder = argv[1];
    // The key seeds are not attempted once an album seed has failed. Exit status 1 means a failed
    // write, 2 a wrong call.
    return writeSeeds(folder / "albums", albumSeeds()) && writeSeeds(folder / "keys", onEveryTerminalType(keySeeds())) ? 0 : 1;
}
