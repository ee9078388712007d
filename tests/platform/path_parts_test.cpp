// Paths taken apart and put together as text alone.
#include <gtest/gtest.h>

#include <string>

#include "platform/path_parts.h"

namespace kestrova::platform {
namespace {

// One row of the split table: the text handed to splitPath and the two parts it must give back. An
// empty name is a valid expectation.
struct SplitCase {
    std::string path;
    std::string folder;
    std::string name;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SplitCase. It lets a failed row show its path in quotes, which keeps the empty path visible.
void PrintTo(const SplitCase& c, std::ostream* out) { *out << '"' << c.path << '"'; }

class SplitPath : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitPath, GivesTheFolderAndTheLastEntry)
{
    const SplitCase& c = GetParam();
    const PathParts parts = splitPath(c.path);
    EXPECT_EQ(parts.folder, c.folder);
    EXPECT_EQ(parts.name, c.name);
}

// The cut falls at the last slash and the folder is not tidied: "a//b" gives "a/" and "b".
// "/PHOTO.GIF" keeps "/" as its folder, since an empty one would lose the root. A backslash is an
// ordinary character here.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitPath,
    ::testing::Values(SplitCase{"PHOTO.GIF", ".", "PHOTO.GIF"}, SplitCase{"/PHOTO.GIF", "/", "PHOTO.GIF"},
                      SplitCase{"pics/PHOTO.GIF", "pics", "PHOTO.GIF"}, SplitCase{"/a/b/c", "/a/b", "c"},
                      SplitCase{"a//b", "a/", "b"}, SplitCase{".hidden", ".", ".hidden"},
                      SplitCase{"...", ".", "..."}, SplitCase{"a\\b", ".", "a\\b"},
                      // A last step that is the folder itself leaves no entry name.
                      SplitCase{"pics/", "pics/", ""}, SplitCase{"pics/.", "pics/.", ""},
                      SplitCase{"pics/..", "pics/..", ""}, SplitCase{".", ".", ""}, SplitCase{"..", "..", ""},
                      SplitCase{"/", "/", ""}, SplitCase{"", "", ""}));

struct JoinCase {
    std::string directory;
    std::string name;
    char separator;
    std::string expected;
};

void PrintTo(const JoinCase& c, std::ostream* out) { *out << '"' << c.directory << "\" + \"" << c.name << '"'; }

class JoinPath : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinPath, PutsOneSeparatorBetween)
{
    const JoinCase& c = GetParam();
    EXPECT_EQ(joinPath(c.directory, c.name, c.separator), c.expected);
}

// No separator is added when either part is empty or when the directory already ends in the given
// one, so "C:\\" gains none while "C:\\PICS" gains one.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoinPath,
    ::testing::Values(JoinCase{"", "PHOTO1.GIF", '\\', "PHOTO1.GIF"}, JoinCase{"", "PHOTO1.GIF", '/', "PHOTO1.GIF"},
                      JoinCase{"C:\\", "PHOTO1.GIF", '\\', "C:\\PHOTO1.GIF"},
                      JoinCase{"/", "PHOTO1.GIF", '/', "/PHOTO1.GIF"},
                      JoinCase{"C:\\PICS", "PHOTO1.GIF", '\\', "C:\\PICS\\PHOTO1.GIF"},
                      JoinCase{"/pics", "PHOTO1.GIF", '/', "/pics/PHOTO1.GIF"},
                      JoinCase{"C:\\PICS", "", '\\', "C:\\PICS"}, JoinCase{"/pics", "", '/', "/pics"},
                      JoinCase{"C:\\PICS\\", "", '\\', "C:\\PICS\\"}, JoinCase{"/pics/", "", '/', "/pics/"},
                      // Only the given separator counts; nothing is normalised.
                      JoinCase{"C:/PICS", "X.GIF", '\\', "C:/PICS\\X.GIF"},
                      JoinCase{"C:\\\\", "X.GIF", '\\', "C:\\\\X.GIF"},
                      JoinCase{"pics\\", "X.GIF", '/', "pics\\/X.GIF"},
                      JoinCase{"./a/..//", "X.GIF", '/', "./a/..//X.GIF"}));

// Leaves out the third argument, which the table above passes in each row.
TEST(JoinPath, UsesTheSlashByDefault) { EXPECT_EQ(joinPath("pics", "X.GIF"), "pics/X.GIF"); }

}  // namespace
}  // namespace kestrova::platform
