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
    // Placing the line and rebuilding its points; "Show starting" shows the straight row instead.
    Button CreateGeodesicLineButton{this, "CreateGeodesicLineButton", "Create line"};
    Button CreatePseudoButton{this, "CreatePseudoButton", "Create pseudo"};
    CheckBox ShowStartingGeodesicsCheckBox{this, "ShowStartingGeodesicsCheckBox", "Show starting"};
    // The control point that follows the mouse over the surface (A before B when both are ticked).
    CheckBox ActiveGeodesicNodeACheckBox{this, "ActiveGeodesicNodeACheckBox", "Node A active"};
    CheckBox ActiveGeodesicNodeBCheckBox{this, "ActiveGeodesicNodeBCheckBox", "Node B active"};
};

}  // namespace orvane
