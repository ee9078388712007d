// An interrupted create leaves neither its hidden draft nor harm behind.
#include <csignal>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "support/command_runner.h"
#include "support/album_bytes.h"
#include "support/scratch_dir.h"

namespace kestrova::testing {
namespace {

class CreateInterrupted : public ::testing::TestWithParam<int> {};

TEST_P(CreateInterrupted, RemovesItsDraftAndLeavesTheOldAlbum)
{
    ScratchDir folder;
    const Bytes oldAlbum = craftAlbum({{"OLD.GIF", randomBytes(2000, 21)}});
    writeFile(folder.file("KEEP.ALB"), oldAlbum);
    writeFile(folder.file("FIRST.GIF"), randomBytes(50000, 22));
    // A photo of nearly 2 GiB with no blocks on the disk (it reads as zeros):
    // copying it takes far longer than the signal takes to arrive, so the
    // create is caught with its draft part-written. It never gets far.
    {
        std::ofstream big(folder.file("STALL.GIF"), std::ios::binary);
        big.seekp((std::int64_t{1} << 31) - (std::int64_t{1} << 20));
        big.put('\0');
    }
    const std::vector<std::string> namesBefore = folder.names();

    RunningCommand create({"create", "KEEP.ALB", "FIRST.GIF", "STALL.GIF"}, folder.path());
    ASSERT_TRUE(eventually([&] { return folder.names().size() > namesBefore.size(); }))
        << "the create never made its draft";
    ASSERT_EQ(::kill(create.pid(), GetParam()), 0);

    const CommandOutcome outcome = create.wait();
    ASSERT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.signal, GetParam()) << "it should end by the signal it got";
    EXPECT_EQ(folder.names(), namesBefore);
    EXPECT_EQ(readFile(folder.file("KEEP.ALB")), oldAlbum);
}

INSTANTIATE_TEST_SUITE_P(Signals, CreateInterrupted, ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT),
                         [](const auto& info) {
                             return info.param == SIGINT    ? "SIGINT"
                                    : info.param == SIGTERM ? "SIGTERM"
                                    : info.param == SIGHUP  ? "SIGHUP"
                                                            : "SIGQUIT";
                         });

}  // namespace
}  // namespace kestrova::testing
