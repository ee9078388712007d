// Many files in one folder, and a folder deep below the root: the program
// keeps to the first 48 photos and the first album, in directory order, and
// a long path is no limit.
#include <gtest/gtest.h>

#include <dirent.h>
#include <set>
#include <sys/stat.h>

#include "build_checks.h"
#include "headless_program.h"
#include "platform/pc_keys.h"
#include "support/album_bytes.h"
#include "support/scratch_dir.h"

namespace kestrova::testing {
namespace {

const std::string thankYou = "Thank you for supporting Brimwell Software, Inc.\n";
constexpr int manyFiles = 10000;

// Four digits cover 0 to 9999, so manyFiles names are all distinct and equally long; no name can
// be found inside another.
std::string numbered(char letter, int number, const char* extension)
{
    char name[16];
    std::snprintf(name, sizeof name, "%c%04d.%s", letter, number, extension);
    return name;
}

// The folder's names in the order the system lists them.
std::vector<std::string> directoryOrder(const std::string& folder)
{
    // Left unsorted on purpose: readdir promises no particular order, so what the program meets
    // first can only be learnt from the folder itself. A folder that can't be opened gives an
    // empty list.
    std::vector<std::string> names;
    DIR* directory = ::opendir(folder.c_str());
    if (!directory)
        return names;
    while (const dirent* entry = ::readdir(directory)) {
        // Copied at once, since the next readdir may overwrite the entry.
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(directory);
    return names;
}

// The characters of text as single key presses, followed by the keys in then.
std::vector<int> typed(const std::string& text, std::vector<int> then)
{
    std::vector<int> script(text.begin(), text.end());
    script.insert(script.end(), then.begin(), then.end());
    return script;
}

TEST(ManyFiles, TheBuilderOpensAtOnceWithTheFirst48Of10000Photos)
{
    ScratchDir folder;
    std::vector<std::string> photos;
    for (int number = 0; number < manyFiles; ++number) {
        photos.push_back(numbered('P', number, "GIF"));
        writeFile(folder.file(photos.back()), {});
    }
    // Read only after the last file is written, because each new entry may change the order.
    const std::vector<std::string> order = directoryOrder(folder.path());
    // The folder holds nothing but photos here, so the first 48 entries are the first 48 photos.
    const std::set<std::string> first48(order.begin(), order.begin() + 48);

    const ProgramOutcome outcome = runHeadlessProgram(folder.path(), {"build"}, {keys::esc});
    ASSERT_TRUE(outcome.exited) << "killed by signal " << outcome.status;
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.standardOutput, "");
    ASSERT_FALSE(outcome.screens.empty());
    const std::vector<std::string>& firstFrame = outcome.screens.front();
    std::set<std::string> shown;
    for (const std::string& row : firstFrame) {
        for (const std::string& photo : photos) {
            if (row.find(photo) != std::string::npos)
                shown.insert(photo);
        }
    }
    EXPECT_NE(firstFrame[0].find(" Photo Album Builder "), std::string::npos) << firstFrame[0];
    // Compared as sets, so the place of a photo on the screen doesn't matter, but a missing one or
    // a 49th fails.
    EXPECT_EQ(shown, first48);
}

// Each album holds one photo with the album's own number, so the name of the extracted photo tells
// which album was opened.
TEST(ManyFiles, ExtractionTakesTheFirstOf10000AlbumsInDirectoryOrder)
{
    ScratchDir folder;
    for (int number = 0; number < manyFiles; ++number)
        writeFile(folder.file(numbered('A', number, "ALB")),
                  craftAlbum({{numbered('P', number, "GIF"), randomBytes(16, static_cast<std::uint32_t>(number))}}));
    // Taken before the run, which adds a photo to the folder and could shift the order.
    const std::string first = directoryOrder(folder.path()).front();
    // For example A0042.ALB gives "0042", then 42, then P0042.GIF; stoi reads base 10, so leading
    // zeros do no harm.
    const std::string photo = numbered('P', std::stoi(first.substr(1, 4)), "GIF");

    const ProgramOutcome outcome = runHeadlessProgram(folder.path(), {});
    ASSERT_TRUE(outcome.exited) << "killed by signal " << outcome.status;
    // An extraction that succeeds ends with 255; the builder ends with 0.
    EXPECT_EQ(outcome.status, 255);
    EXPECT_EQ(outcome.standardOutput, thankYou);
    EXPECT_TRUE(anyScreenShows(outcome, "Extracting photo '" + photo + "'...")) << "the first album is " << first;
    EXPECT_TRUE(fileExists(folder.file(photo)));
    // 10000 albums and one photo make 10001 names.
    EXPECT_EQ(folder.names().size(), manyFiles + 1u) << "only the first album's photo is written";
}

// A current directory whose path is longer than 255 characters.
class DeepFolder : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so no test goes on with a path
    // that is too short.
    void SetUp() override
    {
        deep = folder.path();
        for (char level = '1'; level <= '5'; ++level) {
            // Five levels of a slash and 60 characters add 305 to the scratch path, while each
            // single name stays far below the usual 255-character limit for one name. mkdir makes
            // one level at a time, hence the loop.
            deep += "/" + std::string(60, level);
            ASSERT_EQ(::mkdir(deep.c_str(), 0755), 0) << deep;
        }
        ASSERT_GT(deep.size(), 300u);
    }

    ScratchDir folder;
    std::string deep;
    const Bytes photoA = randomBytes(3000, 1);
    const Bytes photoB = randomBytes(4000, 2);
};

TEST_F(DeepFolder, ExtractionWritesThePhotosThere)
{
    writeFile(deep + "/TRIP.ALB", craftAlbum({{"A.GIF", photoA}, {"B.GIF", photoB}}));
    const ProgramOutcome outcome = runHeadlessProgram(deep, {});
    ASSERT_TRUE(outcome.exited) << "killed by signal " << outcome.status;
    EXPECT_EQ(outcome.status, 255);
    EXPECT_EQ(outcome.standardOutput, thankYou);
    EXPECT_EQ(readFile(deep + "/A.GIF"), photoA);
    EXPECT_EQ(readFile(deep + "/B.GIF"), photoB);
}

// The name is typed in lower case, yet the file and the closing message carry DEEP.ALB.
TEST_F(DeepFolder, TheBuilderListsThePhotosAndBuildsTheAlbumThere)
{
    writeFile(deep + "/A.GIF", photoA);
    writeFile(deep + "/B.GIF", photoB);
    const ProgramOutcome outcome =
        runHeadlessProgram(deep, {"build"}, typed("deep", {keys::tab, keys::space, keys::tab, keys::space, keys::altB}));
    ASSERT_TRUE(outcome.exited) << "killed by signal " << outcome.status;
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.standardOutput, "Album file 'DEEP.ALB' built!\n");
    expectAlbumHolds(deep + "/DEEP.ALB", deep, {"A.GIF", "B.GIF"});
    // The album was made in deep, not at the top of folder, so the names are read from deep
    // itself.
    EXPECT_TRUE(temporaryFiles(directoryOrder(deep)).empty());
}

}  // namespace
}  // namespace kestrova::testing
