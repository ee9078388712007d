/*
 * Decides whether the mouse is used and keeps the screen regions that map a click to a dialog
 * element. setUpMouse has to run before regions are added, because addClickRegion ignores them
 * while no mouse is in use. Each region names its owner, so that one dialog's regions can be
 * removed together.
 */
#include "kit/mouse.h"

#include <algorithm>
#include <utility>
#include <cstdlib>
#include <cstring>

#include "kit/kit_state.h"

namespace kestrova::kit {
namespace {

bool mouseRefusedByUser()
{
    const char* setting = std::getenv("VMOUSE");
    return setting && std::strcmp(setting, "NO") == 0;
}

bool contains(const ClickRegion& region, ScreenPoint point)
{
    // All four edges belong to the region.
    return point.row >= region.top && point.row <= region.bottom && point.column >= region.left &&
           point.column <= region.right;
}

}  // namespace

bool mouseDriverPresent() { return detail::state().mouseDriver; }

void setUpMouse() { detail::state().mouseInUse = detail::state().mouseDriver && !mouseRefusedByUser(); }

void shutDownMouse()
{
    detail::KitState& kit = detail::state();
    kit.mouseInUse = false;
    kit.clickRegions.clear();
}

bool mouseInUse() { return detail::state().mouseInUse; }

ScreenPoint lastClick() { return detail::state().lastClick; }

const std::vector<ClickRegion>& clickRegions() { return detail::state().clickRegions; }

void addClickRegion(const ClickRegion& region)
{
    if (mouseInUse())
        detail::state().clickRegions.push_back(region);
}

void removeClickRegions(const void* owner)
{
    std::vector<ClickRegion>& regions = detail::state().clickRegions;
    std::erase_if(regions, [owner](const ClickRegion& region) { return region.owner == owner; });
}

const ClickRegion* clickRegionAt(ScreenPoint point)
{
    const std::vector<ClickRegion>& regions = detail::state().clickRegions;
    // Searched from the newest region back, so where two overlap the one added last wins.
    const auto found =
        std::find_if(regions.rbegin(), regions.rend(), [point](const ClickRegion& region) { return contains(region, point); });
    // Points into the region list, so it holds only until regions are added, removed or swapped.
    return found == regions.rend() ? nullptr : &*found;
}

ClickRegionList saveAndClearClickRegions()
{
    if (!mouseInUse())
        return {};
    return {std::exchange(detail::state().clickRegions, {})};
}

void restoreClickRegions(ClickRegionList saved)
{
    // Replaces the current regions instead of adding to them.
    if (mouseInUse())
        detail::state().clickRegions = std::move(saved.regions);
}

}  // namespace kestrova::kit
