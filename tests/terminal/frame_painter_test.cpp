// What the backend sends for a frame: everything the first time, then only
// the cells that changed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "platform/ncurses/curses_screen.h"
#include "platform/ncurses/frame_painter.h"
#include "support/scratch_dir.h"

namespace kestrova::platform::ncurses {
namespace {

// What is sent, without the escape sequences (CSI, and character set choices).
std::string charactersIn(const std::string& sent)
{
    std::string characters;
    for (std::size_t at = 0; at < sent.size(); ++at) {
        if (sent[at] == '\033' && at + 1 < sent.size() && sent[at + 1] == '[') {
            at = sent.find_first_of("@ABCDEFGHIJKLMPSTXZ`abcdfghlmnqrstu", at + 2);
            if (at == std::string::npos)
                break;
        } else if (sent[at] == '\033') {
            at += 2;
        } else {
            characters += sent[at];
        }
    }
    return characters;
}

class FramePainterOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The output is a file, so the size comes from the environment.
        ::setenv("LINES", "25", 1);
        ::setenv("COLUMNS", "80", 1);
        input_ = ::open("/dev/null", O_RDONLY);
        output_ = ::open(sent_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        screen_ = CursesScreen::open("xterm-256color", input_, output_);
        ASSERT_TRUE(screen_);
        frame_.cells.assign(25 * 80, ScreenCell{' ', 0x17});
    }
    void TearDown() override
    {
        screen_.reset();
        ::close(input_);
        ::close(output_);
        ::unsetenv("LINES");
        ::unsetenv("COLUMNS");
    }

    // The bytes sent since the last call.
    std::string newlySent()
    {
        const std::string all(reinterpret_cast<const char*>(kestrova::testing::readFile(sent_).data()),
                              kestrova::testing::readFile(sent_).size());
        const std::string fresh = all.substr(seen_);
        seen_ = all.size();
        return fresh;
    }

    kestrova::testing::ScratchDir folder_;
    std::string sent_ = folder_.file("sent");
    int input_ = -1;
    int output_ = -1;
    std::unique_ptr<CursesScreen> screen_;
    ScreenFrame frame_;
    std::size_t seen_ = 0;
};

TEST_F(FramePainterOutput, OnlyChangedCellsAreSent)
{
    FramePainter painter(ColourDepth::cube, true);
    frame_.cells[0] = {'K', 0x1F};
    painter.show(frame_);
    EXPECT_NE(newlySent().find('K'), std::string::npos);

    painter.show(frame_);
    EXPECT_EQ(newlySent(), "");

    frame_.cells[10 * 80 + 40] = {'X', 0x17};
    painter.show(frame_);
    // A cursor move, colours and the one character.
    EXPECT_EQ(charactersIn(newlySent()), "X");
}

TEST_F(FramePainterOutput, ARepaintSendsTheWholeFrameAgain)
{
    FramePainter painter(ColourDepth::cube, true);
    frame_.cells[24 * 80 + 79] = {'Z', 0x4F};
    painter.show(frame_);
    newlySent();
    painter.repaint();
    const std::string repainted = newlySent();
    EXPECT_NE(repainted.find("\033[H\033[2J"), std::string::npos) << "no clear";
    EXPECT_NE(repainted.find('Z'), std::string::npos);
}

}  // namespace
}  // namespace kestrova::platform::ncurses
