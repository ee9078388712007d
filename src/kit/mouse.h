#pragma once
// The mouse as the kit uses it: whether one is in use, and the click
// regions through which a click reaches the element under the pointer.
#include <vector>

namespace kestrova::kit {

// Whether the terminal reports a mouse (noted by the video detection).
bool mouseDriverPresent();
// Without a mouse driver, or with VMOUSE exactly "NO", the kit works
// keyboard-only; otherwise releases of a button read as keys::mouseClick.
void setUpMouse();
void shutDownMouse();
bool mouseInUse();

struct ScreenPoint {
    int row = 0;
    int column = 0;
    bool operator==(const ScreenPoint&) const = default;
};
// Where the last click that was read happened.
ScreenPoint lastClick();

// A screen rectangle that stands for one element of one running dialog.
struct ClickRegion {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    const void* owner = nullptr;  // the dialog run it belongs to
    int element = 0;
    bool operator==(const ClickRegion&) const = default;
};

struct ClickRegionList {
    std::vector<ClickRegion> regions;
};
const std::vector<ClickRegion>& clickRegions();
void addClickRegion(const ClickRegion& region);
void removeClickRegions(const void* owner);
// The topmost region under a point, or null.
const ClickRegion* clickRegionAt(ScreenPoint point);

// Both do nothing while no mouse is in use.
ClickRegionList saveAndClearClickRegions();
void restoreClickRegions(ClickRegionList saved);

}  // namespace kestrova::kit
