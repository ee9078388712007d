// What the backend sends for a frame: everything the first time, then only
// the cells that changed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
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
    FramePainter painter(ColourDepth::cube, true, output_);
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
    FramePainter painter(ColourDepth::cube, true, output_);
    frame_.cells[24 * 80 + 79] = {'Z', 0x4F};
    painter.show(frame_);
    newlySent();
    painter.repaint();
    const std::string repainted = newlySent();
    EXPECT_NE(repainted.find("\033[H\033[2J"), std::string::npos) << "no clear";
    EXPECT_NE(repainted.find('Z'), std::string::npos);
}

TEST_F(FramePainterOutput, LeavingSetsTheAttributesBackOnce)
{
    {
        FramePainter painter(ColourDepth::cube, true, output_);
        painter.show(frame_);
        newlySent();
    }
    EXPECT_EQ(newlySent(), "\033(B\033[m");
}

TEST_F(FramePainterOutput, DroppingBoldStartsFromNormalAttributes)
{
    FramePainter painter(ColourDepth::eight, true, output_);
    painter.show(frame_);
    frame_.cells[0] = {'B', 0x1F};
    painter.show(frame_);
    newlySent();
    frame_.cells[0] = {'n', 0x17};
    painter.show(frame_);
    EXPECT_EQ(newlySent(), "\033(B\033[m\033[37;44m\rn");
}

struct PlacedCell {
    int row;
    int column;
    ScreenCell cell;
};

// A change to a frame of blue blanks (colour cube 145 on 19, nothing
// else on the screen), and exactly what an xterm then receives.
struct FrameChange {
    const char* name;
    ColourDepth depth;
    std::vector<PlacedCell> cells;
    CursorState cursor;
    const char* sent;
};

class FrameChangeBytes : public FramePainterOutput, public ::testing::WithParamInterface<FrameChange> {};

TEST_P(FrameChangeBytes, SendOnlyWhatTheTerminalLacks)
{
    const FrameChange& change = GetParam();
    FramePainter painter(change.depth, true, output_);
    painter.show(frame_);
    newlySent();
    for (const PlacedCell& placed : change.cells)
        frame_.cells[static_cast<std::size_t>(placed.row * 80 + placed.column)] = placed.cell;
    frame_.cursor = change.cursor;
    painter.show(frame_);
    EXPECT_EQ(newlySent(), change.sent);
    painter.show(frame_);
    EXPECT_EQ(newlySent(), "") << "sent again";
}

constexpr CursorState hidden{};

INSTANTIATE_TEST_SUITE_P(
    Xterm, FrameChangeBytes,
    ::testing::Values(
        FrameChange{"OneCellInTheCurrentColours", ColourDepth::cube, {{10, 40, {'X', 0x17}}}, hidden,
                    "\033[11;41HX"},
        FrameChange{"AShortGapIsRewritten", ColourDepth::cube, {{3, 10, {'A', 0x17}}, {3, 13, {'B', 0x17}}},
                    hidden, "\033[4;11HA  B"},
        FrameChange{"ALongGapIsSkippedOnTheRow", ColourDepth::cube, {{10, 40, {'X', 0x17}}, {10, 60, {'Y', 0x17}}},
                    hidden, "\033[11;41HX\033[61GY"},
        FrameChange{"BothColoursInOneSequence", ColourDepth::cube, {{0, 0, {'K', 0x4F}}}, hidden,
                    "\033[38;5;231;48;5;124m\033[1;1HK"},
        FrameChange{"OnlyTheForegroundThatChanged", ColourDepth::cube, {{5, 5, {'F', 0x1F}}}, hidden,
                    "\033[38;5;231m\033[6;6HF"},
        FrameChange{"TheCurrentColoursGoFirst", ColourDepth::cube, {{1, 0, {'a', 0x4F}}, {2, 0, {'b', 0x17}}},
                    hidden, "\033[3;1Hb\033[38;5;231;48;5;124m\033[2;1Ha"},
        FrameChange{"GlyphsInUtf8", ColourDepth::cube, {{0, 1, {0xC9, 0x17}}}, hidden, "\033[1;2H\xE2\x95\x94"},
        FrameChange{"TheCursorBackOverTheCellJustWritten", ColourDepth::cube, {{10, 40, {'X', 0x17}}},
                    {10, 40, true}, "\033[11;41HX\b\033[?12l\033[?25h"},
        FrameChange{"TheCursorAloneMoves", ColourDepth::cube, {}, {9, 3, true}, "\033[10;4H\033[?12l\033[?25h"},
        FrameChange{"BrightInBoldOnEightColours", ColourDepth::eight, {{0, 0, {'B', 0x1F}}, {0, 5, {'n', 0x17}}},
                    hidden, "\033[1;6Hn\033[1m\rB"}),
    [](const ::testing::TestParamInfo<FrameChange>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrova::platform::ncurses
