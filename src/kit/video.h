#pragma once
// The display as the screen set-up sees it: a small video layer with the
// steps of the PC video service, the extension driver and the mouse driver,
// answered as a terminal does. Tests put a recording layer in its place.
#include <cstdint>

namespace kestrova::kit {

// Display classes the video detection stores.
inline constexpr std::uint8_t monochromeDisplay = 0;
inline constexpr std::uint8_t vgaDisplay = 4;

// Functions of the text-mode extension driver besides its status query.
enum class ExtensionCall {
    restore,           // 0xCC02
    colourSetUp,       // 0xCD07, BX=0x0901, CX=0
    finish,            // 0xCD, AL=0x11
};

class VideoLayer {
public:
    virtual ~VideoLayer() = default;

    // 3 in colour, 7 when the display is monochrome.
    virtual int readVideoMode() = 0;
    // Whether the text-mode extension driver answers; never on a terminal.
    virtual bool probeExtensionDriver() = 0;
    // AL of the driver's status query.
    virtual int extensionDriverStatus() = 0;
    virtual void callExtensionDriver(ExtensionCall call) = 0;

    // The kit's mode set, display page, line count and video detection.
    virtual void setMode(int mode) = 0;
    virtual void setDisplayPage(int page) = 0;
    virtual void setLineCount(int lines) = 0;
    virtual void detectVideo() = 0;

    virtual void setUpMouse() = 0;
    virtual bool mouseDriverPresent() = 0;
    // The driver's software text pointer: screen and pointer masks.
    virtual void setTextPointer(int screenMask, int pointerMask) = 0;

    virtual void hideCursor() = 0;
};

// The layer in use: the terminal's unless a test has put another in place.
VideoLayer& video();
VideoLayer& terminalVideo();

class ScopedVideoLayer {
public:
    explicit ScopedVideoLayer(VideoLayer& replacement);
    ~ScopedVideoLayer();
    ScopedVideoLayer(const ScopedVideoLayer&) = delete;
    ScopedVideoLayer& operator=(const ScopedVideoLayer&) = delete;

private:
    VideoLayer* previous_;
};

// Stores the display class (4 in colour, 0 in monochrome mode 7) and the
// colour display flag, and puts every colour back to its start value.
void detectVideo();
std::uint8_t displayClass();
// 1 when the display is used in colour; selects the dialog colour row.
std::uint8_t colourDisplayFlag();

}  // namespace kestrova::kit
