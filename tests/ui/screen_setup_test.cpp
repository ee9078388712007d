#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kit/colours.h"
#include "kit/options.h"
#include "kit/screen.h"
#include "kit/video.h"
#include "kit/windows.h"
#include "ui/screen_setup.h"
#include "ui_fixture.h"

namespace kestrova::testing {
namespace {

using Steps = std::vector<std::string>;

// Answers as told and writes down every call in order.
class RecordingVideo final : public kit::VideoLayer {
public:
    int mode = 3;
    bool driver = false;
    int driverStatus = 0;
    bool mouseDriver = false;
    Steps steps;

    int readVideoMode() override { return note("read mode"), mode; }
    bool probeExtensionDriver() override { return note("probe driver"), driver; }
    int extensionDriverStatus() override { return note("driver status"), driverStatus; }
    void callExtensionDriver(kit::ExtensionCall call) override
    {
        const char* names[] = {"driver CC02", "driver CD07 BX=0901 CX=0", "driver CD AL=11"};
        note(names[static_cast<int>(call)]);
    }
    void setMode(int newMode) override { note("mode " + std::to_string(newMode)); }
    void setDisplayPage(int page) override { note("page " + std::to_string(page)); }
    void setLineCount(int lines) override { note("lines " + std::to_string(lines)); }
    void detectVideo() override { note("detect"); }
    void setUpMouse() override { note("mouse set-up"); }
    bool mouseDriverPresent() override { return note("mouse driver?"), mouseDriver; }
    void setTextPointer(int screenMask, int pointerMask) override
    {
        char text[40];
        std::snprintf(text, sizeof text, "pointer %04X %04X", screenMask, pointerMask);
        note(text);
    }
    void hideCursor() override { note("hide cursor"); }

private:
    void note(const std::string& step) { steps.push_back(step); }
};

struct SetupCase {
    const char* name;
    int mode;
    bool driver;
    int driverStatus;
    bool mouseDriver;
    int lines;
    Steps steps;
};

void PrintTo(const SetupCase& given, std::ostream* out) { *out << given.name; }

class SetupSteps : public ::testing::TestWithParam<SetupCase> {};

TEST_P(SetupSteps, FollowTheDisplayAndTheDriver)
{
    platform::HeadlessTerminal terminal;
    kit::useTerminal(terminal);
    RecordingVideo video;
    video.mode = GetParam().mode;
    video.driver = GetParam().driver;
    video.driverStatus = GetParam().driverStatus;
    video.mouseDriver = GetParam().mouseDriver;
    kit::ScopedVideoLayer recording(video);
    kit::setOptions(0xFFFF);
    ui::setupScreen(GetParam().lines);
    EXPECT_EQ(video.steps, GetParam().steps);
    EXPECT_EQ(kit::options(), 0x2000);
}

const Steps afterModes{"detect", "mouse set-up", "mouse driver?", "hide cursor"};

Steps join(Steps first, const Steps& then)
{
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

INSTANTIATE_TEST_SUITE_P(
    Displays, SetupSteps,
    ::testing::Values(
        SetupCase{"colourWithoutDriver", 3, false, 0, false, 25,
                  join({"read mode", "probe driver", "mode 3", "page 0", "lines 25"}, afterModes)},
        SetupCase{"monochromeStaysInModeSeven", 7, false, 0, false, 25,
                  join({"read mode", "probe driver", "mode 7", "lines 25"}, afterModes)},
        SetupCase{"driverWithoutStatus", 3, true, 0, false, 25,
                  join({"read mode", "probe driver", "driver status", "driver CD07 BX=0901 CX=0", "mode 3", "page 0",
                        "driver CD AL=11"},
                       afterModes)},
        SetupCase{"driverWithStatus", 3, true, 1, false, 25,
                  join({"read mode", "probe driver", "driver status", "driver CC02", "driver CD07 BX=0901 CX=0",
                        "mode 3", "page 0", "driver CD AL=11"},
                       afterModes)},
        SetupCase{"driverOnMonochrome", 7, true, 0, false, 25,
                  join({"read mode", "probe driver", "driver status", "mode 7", "driver CD AL=11"}, afterModes)},
        SetupCase{"driverButOtherLineCount", 3, true, 0, false, 43,
                  join({"read mode", "probe driver", "mode 3", "page 0", "lines 43"}, afterModes)},
        SetupCase{"mouseDriverGetsTheTextPointer", 3, false, 0, true, 25,
                  {"read mode", "probe driver", "mode 3", "page 0", "lines 25", "detect", "mouse set-up",
                   "mouse driver?", "pointer 7FFF 7000", "hide cursor"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, ColourTerminalGivesAVgaTextScreen)
{
    EXPECT_EQ(kit::displayClass(), 4);
    EXPECT_EQ(kit::colourDisplayFlag(), 1);
    EXPECT_EQ(kit::videoMode(), 3);
    EXPECT_EQ(kit::screen().rows(), 25);
    EXPECT_EQ(kit::screen().columns(), 80);
    EXPECT_FALSE(kit::cursor().shown);
    EXPECT_EQ(kit::options(), 0x2000);
    EXPECT_TRUE(terminal.running());
}

TEST(SetupOnATerminalWithoutColours, GivesTheMonochromeClass)
{
    platform::HeadlessTerminal terminal(platform::TerminalStart::noColour);
    kit::useTerminal(terminal);
    ui::setupScreen(25);
    EXPECT_EQ(kit::displayClass(), 0);
    EXPECT_EQ(kit::colourDisplayFlag(), 0);
    EXPECT_EQ(kit::videoMode(), 7);
    EXPECT_TRUE(terminal.frames().empty());
}

TEST_F(UiTest, SecondSetUpLeavesAClearedScreenWithTheCursorHidden)
{
    kit::writeText(3, 3, "left over", 0x1F);
    kit::showCursor();
    ui::setupScreen(25);
    EXPECT_EQ(kit::screen().at(3, 3), (platform::ScreenCell{' ', 0x07}));
    EXPECT_FALSE(kit::cursor().shown);
    EXPECT_EQ(terminal.startCalls(), 1);
}

}  // namespace
}  // namespace kestrova::testing
