/*
 * Checks directory listings, the search for a first file and the pattern matching under both, on
 * real files in a scratch folder. A listing keeps the directory's own order and gives names; the
 * search looks a name up as it stands before it tries it as a pattern. Attribute masks decide
 * whether subdirectories count. File services that fail on a chosen call show how both behave when
 * the system refuses.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/file_search.h"
#include "platform/file_services.h"
#include "support/faulty_file_services.h"
#include "support/scratch_dir.h"

namespace kestrova::testing {
namespace {

// The folder mixes cases, a hidden file, a name without a dot and two directories whose names
// match the masks. Sizes differ where a test has to tell which file was found.
class DirectoryListing : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeFile(folder.file("a.gif"), textBytes("aaaa"));
        writeFile(folder.file("B.GIF"), textBytes("bb"));
        writeFile(folder.file("c.Gif"), textBytes("c"));
        writeFile(folder.file("d.txt"), textBytes("d"));
        writeFile(folder.file(".hidden.gif"), textBytes("h"));
        writeFile(folder.file("gif"), textBytes("g"));
        ::mkdir(folder.file("sub.gif").c_str(), 0755);
        ::mkdir(folder.file("ALBUMS.ALB").c_str(), 0755);
        writeFile(folder.file("later.alb"), textBytes("12345"));
    }

    // The names the directory gives, in its own order, that a listing keeps.
    std::vector<std::string> inDirectoryOrder(const std::vector<std::string>& kept)
    {
        // The order of a directory is up to the file system, so the expected order is read from
        // the folder itself instead of being written down.
        std::vector<std::string> ordered;
        const auto entries = platform::fileServices().listFolder(folder.path());
        for (const platform::FolderEntry& entry : *entries) {
            if (std::find(kept.begin(), kept.end(), entry.name) != kept.end())
                ordered.push_back(entry.name);
        }
        return ordered;
    }

    ScratchDir folder;
};

// 255 includes 16, the DOS directory attribute, so sub.gif is listed. The hidden file is left out
// even so, and "gif" lacks the dot the pattern asks for.
TEST_F(DirectoryListing, MaskWithTheDirectoryBitListsSubdirectoriesToo)
{
    const std::vector<std::string> names = platform::listDirectory(folder.path(), "*.GIF", 255);
    EXPECT_EQ(names, inDirectoryOrder({"a.gif", "B.GIF", "c.Gif", "sub.gif"}));
}

TEST_F(DirectoryListing, MaskWithoutTheDirectoryBitListsOnlyFiles)
{
    // 39 is 32 + 4 + 2 + 1, without the 16 for directories, so sub.gif drops out.
    const std::vector<std::string> names = platform::listDirectory(folder.path(), "*.GIF", 39);
    EXPECT_EQ(names, inDirectoryOrder({"a.gif", "B.GIF", "c.Gif"}));
}

TEST_F(DirectoryListing, NothingMatchingGivesAnEmptyListing)
{
    EXPECT_TRUE(platform::listDirectory(folder.path(), "*.PNG", 255).empty());
    // A folder that does not exist gives an empty listing, not an error.
    EXPECT_TRUE(platform::listDirectory(folder.file("missing"), "*.GIF", 255).empty());
}

TEST_F(DirectoryListing, FileSearchFindsTheFirstFileNotADirectory)
{
    // The directory ALBUMS.ALB matches the pattern as well but is passed over. That leaves one
    // candidate, so the result does not depend on directory order.
    const auto found = platform::findFirstFile(folder.path() + "/*.ALB", 39);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, "later.alb");
    EXPECT_EQ(found->size, 5);
    EXPECT_FALSE(platform::findFirstFile(folder.path() + "/*.PNG", 39));
    // The mask holds for an exact name too: sub.gif exists, but as a directory.
    EXPECT_FALSE(platform::findFirstFile(folder.path() + "/sub.gif", 39));
}

TEST_F(DirectoryListing, FileSearchInTheCurrentDirectoryByBareName)
{
    // A name without a folder part is looked for in the current directory.
    WorkingDirectory here(folder.path());
    const auto found = platform::findFirstFile("B.GIF", 39);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->size, 2);
    // Hidden files stay out of reach even when asked for by their full name.
    EXPECT_FALSE(platform::findFirstFile(".hidden.gif", 39));
}

// Ignoring case, B.GIF and b.gif match each other, and "?.gif" is a pattern for several files as
// well as a file's name. The sizes 2, 7 and 9 prove that the exact name wins. The file system has
// to tell upper from lower case, or the second write would replace the first file.
TEST_F(DirectoryListing, NameFindsItselfBeforeOtherMatches)
{
    writeFile(folder.file("b.gif"), textBytes("bbbbbbb"));
    writeFile(folder.file("?.gif"), textBytes("qqqqqqqqq"));
    struct Expected {
        const char* name;
        std::int64_t size;
    };
    for (const Expected& expected : {Expected{"B.GIF", 2}, Expected{"b.gif", 7}, Expected{"?.gif", 9}}) {
        const auto found = platform::findFirstFile(folder.path() + "/" + expected.name, 39);
        ASSERT_TRUE(found) << expected.name;
        EXPECT_EQ(found->name, expected.name);
        EXPECT_EQ(found->size, expected.size);
    }
}

// A folder that cannot be read is searched as an empty one; a name is
// still found by its own lookup.
TEST_F(DirectoryListing, AFailedListingFindsNothingButANameItself)
{
    // Calls are counted from 1, so failCall(1) breaks the first one, here the reading of the
    // folder.
    FaultyFileServices faults;
    faults.failCall(1);
    const platform::ScopedFileServices inPlace(faults);
    EXPECT_TRUE(platform::listDirectory(folder.path(), "*.GIF", 255).empty());
    // Without this check an empty listing could pass although the fault was never reached.
    EXPECT_TRUE(faults.faulted());

    FaultyFileServices listingFails;
    listingFails.failCall(2);  // after the lookup of "*.ALB" by itself
    const platform::ScopedFileServices listingFailsInPlace(listingFails);
    EXPECT_FALSE(platform::findFirstFile(folder.path() + "/*.ALB", 39));
    EXPECT_TRUE(listingFails.faulted());

    FaultyFileServices lookupFails;
    // Now the direct lookup fails and the listing works, so the search goes on to the listing and
    // matches the name there.
    lookupFails.failCall(1);
    const platform::ScopedFileServices lookupFailsInPlace(lookupFails);
    const auto found = platform::findFirstFile(folder.path() + "/later.alb", 39);
    ASSERT_TRUE(found) << "the listing finds what the lookup could not";
    EXPECT_EQ(found->size, 5);
    EXPECT_TRUE(lookupFails.faulted());
}

TEST(DirectoryEntries, SkipDanglingLinksAndFollowGoodOnes)
{
    ScratchDir folder;
    writeFile(folder.file("real.gif"), textBytes("123"));
    // The link's target is relative to the folder the link is in.
    ASSERT_EQ(::symlink("real.gif", folder.file("link.gif").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere.gif", folder.file("dangling.gif").c_str()), 0);
    std::vector<std::string> names = platform::listDirectory(folder.path(), "*.gif", 255);
    // Sorted because the directory's order is not fixed.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"link.gif", "real.gif"}));
    // The size is that of the file behind the link, 3 bytes; the link itself would be 8, the
    // length of "real.gif".
    EXPECT_EQ(platform::findFirstFile(folder.path() + "/link.gif", 39)->size, 3);
}

struct PatternCase {
    const char* name;
    const char* pattern;
    bool matches;
};

void PrintTo(const PatternCase& given, std::ostream* out) { *out << given.name; }

class PatternMatching : public ::testing::TestWithParam<PatternCase> {};

TEST_P(PatternMatching, StarAndQuestionMarkIgnoringCase)
{
    EXPECT_EQ(platform::matchesPattern(GetParam().name, GetParam().pattern), GetParam().matches);
}

// A star may stand for nothing, as in ".GIF", and may run across dots, as in "a.b.gif". A question
// mark needs exactly one character, so "A.GIF" fails "A?.GIF". The pattern must cover the whole
// name, which rules out "PHOTO.GIFF", and an empty pattern does not match "ABC".
INSTANTIATE_TEST_SUITE_P(Cases, PatternMatching,
                         ::testing::Values(PatternCase{"PHOTO.GIF", "*.GIF", true}, PatternCase{"photo.gif", "*.GIF", true},
                                           PatternCase{"a.b.gif", "*.GIF", true}, PatternCase{".GIF", "*.GIF", true},
                                           PatternCase{"PHOTO.GIFF", "*.GIF", false},
                                           PatternCase{"PHOTOGIF", "*.GIF", false},
                                           PatternCase{"ALBUM.ALB", "*.alb", true},
                                           PatternCase{"AB.GIF", "A?.GIF", true}, PatternCase{"A.GIF", "A?.GIF", false},
                                           PatternCase{"ABC", "ABC", true}, PatternCase{"ABC", "", false}));

}  // namespace
}  // namespace kestrova::testing
