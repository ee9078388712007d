// The video layer as a terminal answers it: colour when the terminal starts
// in colour, no extension driver, one display page, and the terminal's own
// mouse pointer, whose shape is not ours to set.
#include "kit/mouse.h"
#include "kit/screen.h"
#include "kit/terminal_link.h"
#include "kit/video.h"

namespace kestrova::kit {
namespace {

class TerminalVideo final : public VideoLayer {
public:
    int readVideoMode() override
    {
        return startTerminal() == platform::TerminalStart::ready ? colourTextMode : monochromeTextMode;
    }
    bool probeExtensionDriver() override { return false; }
    int extensionDriverStatus() override { return 0; }
    void callExtensionDriver(ExtensionCall) override {}

    void setMode(int mode) override { kit::setMode(mode); }
    void setDisplayPage(int) override {}
    void setLineCount(int lines) override { kit::setLineCount(lines); }
    void detectVideo() override { kit::detectVideo(); }

    void setUpMouse() override { kit::setUpMouse(); }
    bool mouseDriverPresent() override { return kit::mouseDriverPresent(); }
    void setTextPointer(int, int) override {}

    void hideCursor() override { kit::hideCursor(); }
};

}  // namespace

VideoLayer& terminalVideo()
{
    static TerminalVideo layer;
    return layer;
}

}  // namespace kestrova::kit
