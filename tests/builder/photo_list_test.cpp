/*
 * Checks the builder's photo list from end to end: how names are ordered, which names in a folder
 * are listed, how big each photo is, and how photos are dealt to the four columns. The folder
 * tests work on real files in a scratch folder that is also the working directory, because
 * listPhotos() and measurePhotos() are given no path. Names come first and sizes second, so a file
 * can vanish in between. The ordering and dealing tests touch no files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <sys/stat.h>

#include "builder/photo_list.h"
#include "photo_records.h"
#include "platform/file_search.h"
#include "support/faulty_file_services.h"
#include "support/scratch_dir.h"

namespace kestrova::testing {
namespace {

using builder::comparePhotoNames;

// Brings a comparison down to -1, 0 or 1, so the table fixes only its direction: 7 gives 1 - 0 = 1
// and -7 gives 0 - 1 = -1.
int sign(int value) { return (value > 0) - (value < 0); }

struct Order {
    const char* a;
    const char* b;
    int expected;  // sign of comparePhotoNames(a, b)
    const char* why;
};

// Each pair is also checked the other way round.
TEST(ComparePhotoNames, OrdersByTheKeyThenByPositionsTwoToFour)
{
    // Positions count from 0. The key is characters 0 and 1 followed by 6 to 8, so XY111A22.GIF
    // has the key XY22. with its dot; only when keys are equal do characters 2 to 4 decide. An
    // underscore in a padded key stands for a space.
    const Order cases[] = {
        {"AB.GIF", "AB123456.GIF", -1, "key AB___ against AB56.: a space is less than a digit"},
        {"XY111A22.GIF", "XY000B33.GIF", -1, "keys XY22. and XY33. decide before 111 against 000"},
        {"XY111A22.GIF", "XY000B22.GIF", 1, "equal keys, then 111 against 000"},
        {"ab123456.gif", "AB123456.GIF", 0, "letter case ignored in both steps"},
        {"xy111a22.gif", "XY000B33.GIF", -1, "case ignored inside the key"},
        {"Xy000B22.GIF", "xY111a22.gif", -1, "case ignored in positions 2 to 4"},
        {"AB123456.GIF", "AB123Z56.XYZ", 0, "key AB56.: position 5 and positions past 8 are not looked at"},
        {"ABCDEFG.GIF", "ABCDEZG.GQQ", 0, "key ABG.G"},
        {"ABCDEFG.GIF", "ABCDEFG.GIG", 0, "position 10 is not looked at"},
        {"ABCD.GIF", "ABCDEFAIF.GIF", -1, "key AB_IF: the short second part is padded on the left"},
        {"ABCD.GIF", "ABCD.GIF", 0, "a name against itself"},
        {"AB.GIF", "AB.GIE", 0, "six characters: key AB___ and .GI both times; position 5 is not looked at"},
        {"A_.GIF", "Aa.GIF", 1, "letters fold to capitals: '_' (0x5F) is above 'A' (0x41)"},
        {"\xC3\x89T.GIF", "ZZ.GIF", 1, "bytes compare unsigned: 0xC3 after 'Z'"},
        {"A.GIF", "B.GIF", -1, "first character"},
        {"B.GIF", "AZZZZZZZ.GIF", 1, "the first character decides before anything else"},
    };
    for (const Order& order : cases) {
        EXPECT_EQ(sign(comparePhotoNames(order.a, order.b)), order.expected) << order.a << " / " << order.b << ": " << order.why;
        // For an expected 0 the negation is 0 again, so a tie has to be a tie both ways; a sort
        // depends on that.
        EXPECT_EQ(sign(comparePhotoNames(order.b, order.a)), -order.expected) << order.b << " / " << order.a;
    }
}

class PhotoFolder : public ::testing::Test {
protected:
    void write(const std::string& name, std::size_t bytes = 10)
    {
        writeFile(folder.file(name), randomBytes(bytes, static_cast<std::uint32_t>(bytes + name.size())));
    }

    // Declared before the working directory, whose initialiser reads its path. Destruction runs
    // the other way, so the working directory is given up while the folder still exists.
    ScratchDir folder;
    WorkingDirectory here{folder.path()};
};

bool sortedByComparePhotoNames(const std::vector<std::string>& list)
{
    // Tests for "less than", so names that compare equal may stand in either order.
    return std::is_sorted(list.begin(), list.end(),
                          [](const std::string& a, const std::string& b) { return comparePhotoNames(a, b) < 0; });
}

TEST_F(PhotoFolder, TheFirst48InDirectoryOrderAreKeptThenSorted)
{
    for (int k = 0; k < 50; ++k) {
        // Distinct keys in an order of their own, so the sort has work to do.
        const int scrambled = (k * 17) % 50;
        // 17 and 50 share no factor, so the 50 values are all different: k = 2 gives 34, which is
        // 1 * 26 + 8 and so the name BI.GIF.
        write(std::string{static_cast<char>('A' + scrambled / 26), static_cast<char>('A' + scrambled % 26)} + ".GIF");
    }
    // The order of a directory cannot be predicted, so it is read here rather than assumed.
    // Nothing is written between this call and listPhotos().
    std::vector<std::string> firstInDirectory = platform::listDirectory(folder.path(), "*.GIF", 255);
    ASSERT_EQ(firstInDirectory.size(), 50u);
    firstInDirectory.resize(48);

    const builder::PhotoListing listing = builder::listPhotos();
    // The first number counts names no album can store, the second those beyond the limit: 50 - 48
    // = 2.
    EXPECT_EQ(listing.leftOut, (builder::LeftOut{0, 2}));
    std::vector<std::string> listed = listing.names;
    ASSERT_EQ(listed.size(), 48u);
    EXPECT_TRUE(sortedByComparePhotoNames(listed));
    // Both lists are put in plain byte order only to compare them as sets; this has to follow the
    // check of the listing's own order.
    std::sort(listed.begin(), listed.end());
    std::sort(firstInDirectory.begin(), firstInDirectory.end());
    EXPECT_EQ(listed, firstInDirectory);
}

TEST_F(PhotoFolder, ExactlyFortyEightAreAllKept)
{
    for (int k = 0; k < 48; ++k)
        write(std::string{static_cast<char>('A' + k / 26), static_cast<char>('A' + k % 26)} + ".GIF");
    EXPECT_EQ(builder::listPhotos().names.size(), 48u);
    EXPECT_EQ(builder::listPhotos().leftOut, builder::LeftOut{});
}

TEST_F(PhotoFolder, EveryEntryNamedLikeAGifInAnyCaseButNoDotNames)
{
    write("PLAIN.GIF");
    write("small.gif");
    write("Mixed.Gif");
    write("RO.GIF");
    ::chmod(folder.file("RO.GIF").c_str(), 0444);
    write("NOREAD.GIF");
    ::chmod(folder.file("NOREAD.GIF").c_str(), 0);
    ::mkdir(folder.file("FOLDER.GIF").c_str(), 0755);
    for (const char* other : {".HIDDEN.GIF", ".GIF", "A.GIFF", "A.JPG", "AGIF", "GIF", "A.GIF.BAK"})
        write(other);

    std::vector<std::string> listed = builder::listPhotos().names;
    // Plain byte order puts capitals before small letters, which is why small.gif is expected
    // last.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed,
              (std::vector<std::string>{"FOLDER.GIF", "Mixed.Gif", "NOREAD.GIF", "PLAIN.GIF", "RO.GIF", "small.gif"}));
}

// Only names an album can store are listed, as its writer takes them: at
// most 13 bytes and a plain name. The others take no place among the 48.
TEST_F(PhotoFolder, NamesNoAlbumCanStoreAreLeftOutAndCounted)
{
    // ABCDEFGHI.GIF is exactly 13 bytes, the longest name allowed.
    const char* storable[] = {"ABCDEFGHI.GIF", "\xC3\xA9t\xC3\xA9.gif", "a b.gif", "x.GIF"};
    // ABCDEFGHIJ.GIF is one byte too long at 14. The last four are short enough but hold a colon,
    // a backslash or a control byte.
    const char* unstorable[] = {"ABCDEFGHIJ.GIF", "Libxslt-Logo-96x96.gif", "Libxslt-Logo-48x48.gif",
                                "A:B.GIF", "A\\B.GIF", "A\x01.GIF", "TAB\t.GIF"};
    for (const char* name : storable)
        write(name);
    for (const char* name : unstorable)
        write(name);
    builder::PhotoListing listing = builder::listPhotos();
    std::sort(listing.names.begin(), listing.names.end());
    std::vector<std::string> expected(std::begin(storable), std::end(storable));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listing.names, expected);
    EXPECT_EQ(listing.leftOut, (builder::LeftOut{7, 0}));

    // With the four storable names this makes 50, two over the limit. Had the seven others taken
    // places, more than two would be left out.
    for (int k = 0; k < 46; ++k)
        write(std::string{static_cast<char>('A' + k / 26), static_cast<char>('A' + k % 26)} + ".GIF");
    listing = builder::listPhotos();
    EXPECT_EQ(listing.names.size(), 48u);
    EXPECT_EQ(listing.leftOut, (builder::LeftOut{7, 2}));
    // Which two names are dropped depends on the directory order, so only the lengths are checked.
    for (const std::string& name : listing.names)
        EXPECT_LE(name.size(), 13u) << name;
}

TEST_F(PhotoFolder, NoGifFilesGiveAnEmptyList)
{
    write("A.ALB");
    write(".X.GIF");
    EXPECT_TRUE(builder::listPhotos().names.empty());
}

// Each call of the file services failing in turn: a folder whose name or
// listing cannot be had lists as an empty one does, and a photo whose own
// lookup fails is measured from the listing instead.
TEST_F(PhotoFolder, EachFailedCallGivesTheWholeListOrTheEmptyFolders)
{
    write("A.GIF", 3);
    write("B.GIF", 5);
    const std::vector<std::string> both = {"A.GIF", "B.GIF"};
    // Call 1 fails in the first round, call 2 in the next, and so on, until a round ends without
    // reaching its failing call.
    for (long call = 1;; ++call) {
        SCOPED_TRACE("failing call " + std::to_string(call));
        FaultyFileServices faults;
        faults.failCall(call);
        const platform::ScopedFileServices inPlace(faults);
        const std::vector<std::string> listed = builder::listPhotos().names;
        // Asked before measurePhotos() runs, faulted() tells whether the listing itself met the
        // failure. Asked again below, it covers both steps.
        EXPECT_EQ(listed, faults.faulted() ? std::vector<std::string>{} : both);
        EXPECT_EQ(photoSizes(builder::measurePhotos(both)), (std::vector<std::int32_t>{3, 5}));
        if (!faults.faulted() || ::testing::Test::HasFailure())
            break;
        // Keeps the loop from running for ever if faulted() stays true.
        ASSERT_LT(call, 100) << "the run never completes";
    }
}

TEST_F(PhotoFolder, SizesComeFromTheFilesAndAreZeroForFoldersAndVanishedNames)
{
    write("EMPTY.GIF", 0);
    write("ONE.GIF", 1);
    write("KILO.GIF", 1024);
    // More than 16 bits can hold: cut to 16 bits, 70000 would show as 4464.
    write("BIG.GIF", 70000);
    ::mkdir(folder.file("DIR.GIF").c_str(), 0755);
    write("GONE.GIF", 500);
    // Written out by hand, so GONE.GIF stays in the list although its file is removed before the
    // measuring.
    const std::vector<std::string> list = {"EMPTY.GIF", "ONE.GIF", "KILO.GIF", "BIG.GIF", "DIR.GIF", "GONE.GIF"};
    ::unlink(folder.file("GONE.GIF").c_str());

    const builder::PhotoList measured = builder::measurePhotos(list);
    EXPECT_EQ(photoNames(measured), list);
    EXPECT_EQ(photoSizes(measured), (std::vector<std::int32_t>{0, 1, 1024, 70000, 0, 0}));
}

// A Linux name may hold the wildcard characters; its size is its own, not
// that of another file the name would match as a pattern.
TEST_F(PhotoFolder, ANameWithWildcardCharactersIsMeasuredAsItself)
{
    // These files are 200 to 211 bytes long and match both patterns, so 7 and 9 can only come from
    // the files that bear those very names.
    for (int k = 0; k < 12; ++k)
        write(std::string(1, static_cast<char>('A' + k)) + ".GIF", 200 + static_cast<std::size_t>(k));
    write("*.GIF", 7);
    write("?.GIF", 9);
    EXPECT_EQ(photoSizes(builder::measurePhotos({"*.GIF", "?.GIF"})), (std::vector<std::int32_t>{7, 9}));
}

struct Dealing {
    std::size_t photos;
    // Slots filled from row 0 downwards: of 5 photos, 0 and 4 go to the first column, which gives
    // {2, 1, 1, 1}.
    std::array<std::size_t, 4> perColumn;
};

class ColumnDealing : public ::testing::TestWithParam<Dealing> {};

TEST_P(ColumnDealing, PhotoKGoesToColumnKMod4RowKDiv4)
{
    const std::size_t count = GetParam().photos;
    std::vector<std::string> names;
    for (std::size_t k = 0; k < count; ++k)
        names.push_back(std::to_string(k) + "P.GIF");
    const builder::PhotoList photos = photoList(names);

    // Left over from an earlier fill: every slot named and marked.
    builder::PhotoColumns columns;
    for (builder::PhotoColumn& column : columns)
        column.fill({1, "STALE.GIF"});
    builder::fillPhotoColumns(photos, columns);

    for (std::size_t c = 0; c < 4; ++c) {
        const std::size_t filled = GetParam().perColumn[c];
        for (std::size_t row = 0; row < builder::slotsPerColumn; ++row) {
            const builder::PhotoSlot& slot = columns[c][row];
            EXPECT_EQ(slot.mark, 0) << "column " << c + 1 << " row " << row;
            // The row test also guards the index: with 5 photos, row 1 of the second column would
            // be photo 5, past the end. The pointer leads into the name held by photos, so that
            // list must stay unchanged during the loop.
            const char* expected = row < filled ? photos[4 * row + c].name.c_str() : nullptr;
            EXPECT_EQ(slot.text, expected) << "column " << c + 1 << " row " << row;
        }
    }
}

// One to five photos cross the end of the first row; 48, the most a listing returns, gives 48 / 4
// = 12 to a column.
INSTANTIATE_TEST_SUITE_P(Counts, ColumnDealing,
                         ::testing::Values(Dealing{1, {1, 0, 0, 0}}, Dealing{2, {1, 1, 0, 0}}, Dealing{3, {1, 1, 1, 0}},
                                           Dealing{4, {1, 1, 1, 1}}, Dealing{5, {2, 1, 1, 1}},
                                           Dealing{48, {12, 12, 12, 12}}),
                         [](const auto& info) { return std::to_string(info.param.photos) + "Photos"; });

}  // namespace
}  // namespace kestrova::testing
