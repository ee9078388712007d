// Every command works in a folder deeper than any path can name, on names
// given from there, as it does anywhere else.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include "album_command_fixture.h"
#include "support/deep_folder.h"

namespace kestrova::testing {
namespace {

bool isLink(const DeepFolder& folder, const std::string& name)
{
    struct stat info {};
    return ::fstatat(folder.handle(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
}

TEST(DeepFolder, EveryCommandWorksThere)
{
    const DeepFolder deep;
    const Bytes aurora = randomBytes(5000, 1);
    const Bytes bridge = randomBytes(7000, 2);
    deep.writeFile("AURORA.GIF", aurora);
    deep.writeFile("BRIDGE.GIF", bridge);
    deep.makeFolder("saved");
    const auto run = [&](const std::vector<std::string>& arguments) {
        CommandOutcome outcome = runAlbumCommand(arguments, deep.path());
        EXPECT_TRUE(outcome.ended);
        EXPECT_EQ(outcome.exitStatus, success) << arguments[0] << ": " << outcome.err;
        return outcome;
    };

    run({"create", "T.ALB", "AURORA.GIF", "BRIDGE.GIF"});
    const std::string listing = run({"list", "T.ALB"}).out;
    EXPECT_NE(listing.find("AURORA.GIF"), std::string::npos) << listing;
    EXPECT_NE(listing.find("BRIDGE.GIF"), std::string::npos) << listing;
    run({"test", "T.ALB"});
    EXPECT_EQ(textBytes(run({"cat", "T.ALB", "BRIDGE.GIF"}).out), bridge);
    run({"extract", "T.ALB", "out"});  // out is made there
    EXPECT_EQ(deep.readFile("out/AURORA.GIF"), aurora);
    EXPECT_EQ(deep.readFile("out/BRIDGE.GIF"), bridge);
    run({"salvage", "T.ALB", "saved"});
    EXPECT_EQ(deep.readFile("saved/AURORA.GIF"), aurora);
    EXPECT_EQ(deep.readFile("saved/BRIDGE.GIF"), bridge);

    // A link at the album's name is followed from the folder it is in: the
    // album it leads to is replaced, and the link stays.
    deep.makeLink("LINK.ALB", "T.ALB");
    run({"create", "LINK.ALB", "BRIDGE.GIF"});
    EXPECT_TRUE(isLink(deep, "LINK.ALB"));
    const std::string relisted = run({"list", "T.ALB"}).out;
    EXPECT_EQ(relisted.find("AURORA.GIF"), std::string::npos) << relisted;
    EXPECT_NE(relisted.find("BRIDGE.GIF"), std::string::npos) << relisted;
    EXPECT_EQ(deep.names(), (std::vector<std::string>{"AURORA.GIF", "BRIDGE.GIF", "LINK.ALB", "T.ALB", "out", "saved"}));
}

}  // namespace
}  // namespace kestrova::testing
