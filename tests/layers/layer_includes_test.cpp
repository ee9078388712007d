// Every #include "..." in src/ against the layer table of
// docs/architecture.md: a file includes only its own layer and those the
// "May include" column of its row names. The page is read as it stands, so
// the page and the code cannot drift apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace kestrova::testing {
namespace {

namespace fs = std::filesystem;

// Has to name the directory that holds both docs/ and src/, since the page and the sources are
// found from it.
const fs::path sourceRoot = KESTROVA_SOURCE_ROOT;

// A layer's row: the folder below src/ that holds it, and the layers it may include.
struct Layer {
    // Kept without the leading src/, so that it can be compared with the first part of an include
    // path.
    std::string folder;
    // Holds names of layers, not folders. A layer's own name need not be in it, as includeFault
    // allows that case by itself.
    std::set<std::string> mayInclude;
};
using LayerTable = std::map<std::string, Layer>;

// Splits a table row at its bars and trims spaces, so \"| a | b |\" gives a and b. A blank cell
// between others stays as an empty string, which keeps the later cells under their own headings.
std::vector<std::string> cellsOf(const std::string& row)
{
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream in(row);
    std::getline(in, cell, '|');  // before the first bar
    while (std::getline(in, cell, '|')) {
        // Both searches give npos for a cell of spaces only. That case has to be caught, because
        // substr would throw on such a start.
        const std::size_t first = cell.find_first_not_of(' ');
        const std::size_t last = cell.find_last_not_of(' ');
        cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
    }
    if (!cells.empty() && cells.back().empty())
        cells.pop_back();  // after the last bar
    return cells;
}

// Drops every backquote, so that a name set as code in the page equals the same name written
// plainly.
std::string unquoted(const std::string& text)
{
    std::string plain;
    for (const char c : text)
        if (c != '`')
            plain += c;
    return plain;
}

// The table under "## Layers" whose header names Layer, Folder and May
// include. An entry of "May include" counts when it names a layer of the
// table; the others are the outside libraries a layer may use.
LayerTable parseLayerTable(const std::string& page)
{
    std::istringstream in(page);
    std::string line;
    bool inSection = false;
    std::vector<std::string> header;
    // Rows are gathered first and resolved afterwards, because a row may name a layer that stands
    // further down in the table.
    std::map<std::string, std::pair<std::string, std::string>> rows;  // layer: folder, may include
    while (std::getline(in, line)) {
        // Only a second-level heading opens or ends the section. A \"### \" line does not match
        // and leaves the state as it is.
        if (line.starts_with("## "))
            inSection = line == "## Layers";
        if (!inSection || !line.starts_with("|"))
            continue;
        const std::vector<std::string> cells = cellsOf(line);
        // The first table line of the section gives the headings, and the lines after it are read
        // against them.
        if (header.empty()) {
            header = cells;
            continue;
        }
        // Skips the dashes under the header, and rows with another number of cells, since cells
        // are matched to headings by position.
        if (cells.empty() || cells.front().starts_with("---") || cells.size() != header.size())
            continue;
        std::string layer, folder, mayInclude;
        // Columns are found by their headings, so they may be reordered, and others such as Holds
        // are passed over.
        for (std::size_t column = 0; column < header.size(); ++column) {
            if (header[column] == "Layer")
                layer = unquoted(cells[column]);
            else if (header[column] == "Folder")
                folder = unquoted(cells[column]);
            else if (header[column] == "May include")
                mayInclude = unquoted(cells[column]);
        }
        if (!layer.empty())
            rows[layer] = {folder, mayInclude};
    }

    LayerTable table;
    for (const auto& [layer, row] : rows) {
        Layer& entry = table[layer];
        entry.folder = row.first.starts_with("src/") ? row.first.substr(4) : row.first;
        std::istringstream entries(row.second);
        std::string named;
        while (std::getline(entries, named, ',')) {
            // For a blank entry the first erase removes everything and the second works from npos
            // + 1, which is 0. The empty name is no key of rows, so it is ignored.
            named.erase(0, named.find_first_not_of(' '));
            named.erase(named.find_last_not_of(' ') + 1);
            if (rows.contains(named))
                entry.mayInclude.insert(named);
        }
    }
    return table;
}

// What is wrong with one include of a file in the layer whose folder is
// fileFolder; empty when the table allows it.
std::string includeFault(const LayerTable& table, const std::string& fileFolder, const std::string& included)
{
    // The table is keyed by layer name but a file is known by its folder, hence the search. It
    // comes before any look at the include, so a folder without a row is reported whatever it
    // includes.
    const auto own = std::find_if(table.begin(), table.end(),
                                  [&](const auto& row) { return row.second.folder == fileFolder; });
    if (own == table.end())
        return "src/" + fileFolder + " has no row in the layer table";
    const std::size_t slash = included.find('/');
    if (slash == std::string::npos)
        return "\"" + included + "\" is not named by its path below src/";
    // Only the part before the first slash decides: \"base/sub/part.h\" belongs to the layer in
    // base.
    const std::string folder = included.substr(0, slash);
    const auto target = std::find_if(table.begin(), table.end(),
                                     [&](const auto& row) { return row.second.folder == folder; });
    if (target == table.end())
        return "\"" + included + "\" is in no layer of the table";
    if (target == own || own->second.mayInclude.contains(target->first))
        return "";
    return own->first + " may not include " + target->first + " (\"" + included + "\")";
}

// A file that cannot be opened reads as an empty string. The caller sees that as an empty layer
// table.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each oddity has its use: a comma in Holds that must not split anything, outside libraries in May
// include, a backquoted name, and a second table under another heading that would let store
// include app if it were read.
const std::string samplePage = R"(# A page

## Layers

| Layer | Folder | Holds | May include |
|---|---|---|---|
| base | `src/base` | the bottom, with a comma, here | the C library, zlib |
| store | `src/store` | records | base |
| screen | `src/screen` | windows | `base` |
| app | `src/app` | main | store, screen, base |

## Where a change goes

| Layer | Folder | Holds | May include |
|---|---|---|---|
| store | `src/store` | not this table | app |
)";

TEST(LayerTable, ReadsEachRowsFolderAndTheLayersItMayInclude)
{
    const LayerTable table = parseLayerTable(samplePage);
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table.at("base").folder, "base");
    EXPECT_TRUE(table.at("base").mayInclude.empty()) << "outside libraries are no layers";
    EXPECT_EQ(table.at("store").mayInclude, std::set<std::string>{"base"}) << "only the Layers section counts";
    EXPECT_EQ(table.at("screen").mayInclude, std::set<std::string>{"base"});
    EXPECT_EQ(table.at("app").mayInclude, (std::set<std::string>{"store", "screen", "base"}));
}

// The name becomes part of the test's name, where GoogleTest takes only letters, digits and
// underscores. The fault is compared as a whole, so a change of wording in includeFault has to be
// made here too.
struct IncludeCase {
    const char* name;
    const char* fileFolder;
    const char* included;
    const char* fault;  // empty: allowed
};

// GoogleTest finds this by its name and prints the case's name in place of the struct's bytes.
void PrintTo(const IncludeCase& c, std::ostream* out) { *out << c.name; }

class IncludeCheck : public ::testing::TestWithParam<IncludeCase> {};

TEST_P(IncludeCheck, AllowsOnlyWhatTheTableNames)
{
    const IncludeCase& c = GetParam();
    EXPECT_EQ(includeFault(parseLayerTable(samplePage), c.fileFolder, c.included), c.fault);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IncludeCheck,
    ::testing::Values(
        IncludeCase{"ownLayer", "store", "store/records.h", ""},
        IncludeCase{"layerBelow", "store", "base/files.h", ""},
        IncludeCase{"deeperFolder", "app", "base/sub/part.h", ""},
        IncludeCase{"layerAbove", "base", "store/records.h", "base may not include store (\"store/records.h\")"},
        IncludeCase{"sideways", "store", "screen/window.h", "store may not include screen (\"screen/window.h\")"},
        IncludeCase{"noPath", "store", "records.h", "\"records.h\" is not named by its path below src/"},
        IncludeCase{"noSuchLayer", "store", "extra/thing.h", "\"extra/thing.h\" is in no layer of the table"},
        IncludeCase{"fileOutsideTheTable", "extra", "base/files.h", "src/extra has no row in the layer table"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LayerIncludes, EveryIncludeInTheSourcesIsOneTheArchitecturePageAllows)
{
    const LayerTable table = parseLayerTable(readFile(sourceRoot / "docs/architecture.md"));
    // Stops here, because with an empty table every include would be reported and hide the real
    // cause.
    ASSERT_FALSE(table.empty()) << "no layer table in docs/architecture.md";
    // Takes only the quoted form, so includes in angle brackets are left out. Being tied to the
    // start of the line, it also passes over an include behind //.
    const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::size_t includesSeen = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(sourceRoot / "src")) {
        const std::string extension = entry.path().extension();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
            continue;
        const fs::path relative = entry.path().lexically_relative(sourceRoot / "src");
        // The first part of the path below src/ stands for the layer. A file lying directly in
        // src/ would yield its own name here, and its quoted includes would be reported as having
        // no row.
        const std::string fileFolder = relative.begin()->string();
        std::istringstream lines(readFile(entry.path()));
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number) {
            std::smatch found;
            if (!std::regex_search(line, found, include))
                continue;
            ++includesSeen;
            const std::string fault = includeFault(table, fileFolder, found[1]);
            // EXPECT rather than ASSERT, so one run lists every forbidden include with its file
            // and line.
            EXPECT_EQ(fault, "") << "src/" << relative.string() << ":" << number;
        }
    }
    // Without this the test would also pass when the walk found no includes to check.
    EXPECT_GT(includesSeen, 0u) << "no source read under " << sourceRoot;
}

}  // namespace
}  // namespace kestrova::testing
