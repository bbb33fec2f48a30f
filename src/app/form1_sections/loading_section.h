#pragma once
// The "Loading" section of the main window's properties panel (rolled up at start).

#include "controls/controls.h"

namespace orvane {

struct LoadingSection : HeaderSection {
    explicit LoadingSection(Container* parent)
        : HeaderSection(parent, "LoadingTeHeaderPanel", "Loading", /*rolled=*/true) {}

    // Controls of the section, in display order.
    CheckBox AnimateLoadIntensityCheckBox{this, "AnimateLoadIntensityCheckBox", "Animate  load intensity"};
    TrackBar LoadAnimationIntensityTrackBar{this, "LoadAnimationIntensityTrackBar", 0, 100, 0, "Load intensity"};
    CheckBox AnimateLoadPositionCheckBox{this, "AnimateLoadPositionCheckBox", "Animate  mask position"};
    TrackBar LoadPositionTrackBar{this, "LoadPositionTrackBar", -100, 100, 0, "Mask position"};
    CheckBox ShowCornerBillboardGraphTrackBar{this, "ShowCornerBillboardGraphTrackBar", "Popup graph"};
    Image CpDistributionImage{this, "CpDistributionImage"};
};

}  // namespace orvane
