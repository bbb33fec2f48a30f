#pragma once
// The "Environmental Performance" section of the main window's tasks panel (rolled up at start).

#include "controls/controls.h"

namespace orvane {

struct EnvironmentalPerformanceSection : HeaderSection {
    explicit EnvironmentalPerformanceSection(Container* parent)
        : HeaderSection(parent, "EnvironmentalPerformanceTeHeaderPanel", "Environmental Performance", /*rolled=*/true) {}

    // Controls of the section, in display order.
    TrackBar SunDayTrackBar{this, "SunDayTrackBar", 12, 360, 44, "Day"};
    CheckBox ShowShadowCheckBox{this, "ShowShadowCheckBox", "Show shadow"};
    CheckBox AnimateSunPositionCheckBox{this, "AnimateSunPositionCheckBox", "Animate sun position"};
};

}  // namespace orvane
