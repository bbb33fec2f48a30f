#pragma once
// The "Geodesic Lines" section of the main window's tasks panel (rolled up at start).

#include "controls/controls.h"

namespace orvane {

struct GeodesicLinesSection : HeaderSection {
    explicit GeodesicLinesSection(Container* parent)
        : HeaderSection(parent, "GeodesicLinesTeHeaderPanel", "Geodesic Lines", /*rolled=*/true) {}

    // Controls of the section, in display order.
    // The geodesic line's controls and intermediate points.
    CheckBox ShowGeodesicLineControlsCheckBox{this, "ShowGeodesicLineControlsCheckBox",
                                              "Show geodesic line controls"};
    TrackBar NumberOfGeodesicLineIntermediatePointsTrackBar{
        this, "NumberOfGeodesicLineIntermediatePointsTrackBar", 2, 20, 10, "Intermediate points"};
};

}  // namespace orvane
