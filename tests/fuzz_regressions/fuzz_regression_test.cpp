// The fuzzing targets' checks, run with the ordinary compiler on the inputs
// kept in fixtures/TARGET/: each an input that once made that target's check
// fail, crash or hang, named for what went wrong, so that the fault stays
// fixed. The folders are read when the tests run: a new file needs no code.
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "checks/album_command_check.h"
#include "checks/album_extraction_check.h"
#include "checks/album_reader_check.h"
#include "checks/album_salvage_check.h"
#include "checks/key_input_check.h"
#include "checks/scratch_folder.h"
#include "support/album_bytes.h"

namespace kestrova::fuzz {
namespace {

namespace fs = std::filesystem;

struct Target {
    const char* name;
    Problem (*check)(std::span<const std::uint8_t>);
    const char* fixtures;  // the folder under fixtures/
};

// The extraction's fixtures are kept once and replayed on both file systems.
const Target targets[] = {
    {"album-extraction", checkAlbumExtraction, "album-extraction"},
    {"album-extraction-on-disk", checkAlbumExtractionOnDisk, "album-extraction"},
    {"album-reader", checkAlbumReader, "album-reader"},
    {"album-command", checkAlbumCommands, "album-command"},
    {"album-salvage", checkAlbumSalvage, "album-salvage"},
    {"key-input", checkKeyInput, "key-input"},
};

std::vector<fs::path> fixturesOf(const Target& target)
{
    std::vector<fs::path> fixtures;
    std::error_code none;  // a target that never failed has no folder
    for (const auto& entry : fs::directory_iterator(fs::path(KESTROVA_FUZZ_FIXTURES) / target.fixtures, none))
        fixtures.push_back(entry.path());
    std::sort(fixtures.begin(), fixtures.end());
    return fixtures;
}

TEST(FuzzRegressions, EveryKeptInputPassesItsTargetsCheck)
{
    std::size_t kept = 0;
    for (const Target& target : targets) {
        for (const fs::path& fixture : fixturesOf(target)) {
            ++kept;
            const std::optional<Bytes> input = readBytes(fixture.string());
            ASSERT_TRUE(input) << fixture;
            EXPECT_EQ(target.check(*input), std::nullopt) << target.name << "/" << fixture.filename().string();
        }
    }
    EXPECT_GT(kept, 0u) << "no fixtures under " << KESTROVA_FUZZ_FIXTURES;
}

// The album checks on the damage a salvage is for, so that every check (and
// the salvage's search, built by this compiler) runs with every `make test`.
TEST(FuzzRegressions, TheAlbumChecksPassOnDamagedAlbums)
{
    using testing::craftAlbum;
    const Bytes sound = craftAlbum({{"A.GIF", testing::randomBytes(700, 1)},
                                    {"a.gif", testing::randomBytes(20, 2)},
                                    {"B.GIF", testing::randomBytes(300, 3)}});
    Bytes headerZeroed = sound;
    std::fill_n(headerZeroed.begin(), 128, 0);
    Bytes cutShort = sound;
    cutShort.resize(sound.size() - 10);
    Bytes entryDamaged = sound;
    testing::put32(entryDamaged, testing::entryOffsetOf(sound, 1) + 78, 400);
    Bytes twice = sound;
    twice.insert(twice.end(), sound.begin(), sound.end());
    const std::vector<const Bytes*> albums = {&sound, &headerZeroed, &cutShort, &entryDamaged, &twice};
    for (const Target& target : targets) {
        if (std::string_view(target.name) == "key-input")
            continue;
        for (const Bytes* album : albums)
            EXPECT_EQ(target.check(*album), std::nullopt) << target.name << ", album of " << album->size() << " bytes";
    }
}

}  // namespace
}  // namespace kestrova::fuzz
