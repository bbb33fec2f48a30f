#pragma once
// The "Supports" section of the main window's tasks panel (open at start).

#include "controls/controls.h"

namespace orvane {

struct SupportsSection : HeaderSection {
    explicit SupportsSection(Container* parent)
        : HeaderSection(parent, "SupportsTeHeaderPanel", "Supports", /*rolled=*/false) {}

    // Controls of the section, in display order.
    // Supports at the fixed corners, rebuilt from the snapshot that "Prepare update" saves.
    Button PrepareForSupportUpdatesButton{this, "PrepareForSupportUpdatesButton", "Prepare update"};
    Button CreateSupportsButton{this, "CreateSupportsButton", "Create supports"};
    Button UpdateSupportsButton{this, "UpdateSupportsButton", "Update"};  // shown while "Auto update" is off
    CheckBox AutoUpdateSupportsCheckBox{this, "AutoUpdateSupportsCheckBox", "Auto update"};
    // m = Position x 0.001 and o = Position x 0.001.
    TrackBar MastBottomInsetTrackBar{this, "MastBottomInsetTrackBar", 0, 1000, 500, "Mast bottom inset:"};
    TrackBar TieOffsetTrackBar{this, "TieOffsetTrackBar", 0, 1000, 500, "Tie offset:"};
    CheckBox DownwardMastAndTieCheckBox{this, "DownwardMastAndTieCheckBox", "Downward by mast and tie"};
    CheckBox UpwardMastAndTieCheckBox{this, "UpwardMastAndTieCheckBox", "Upward by mast and tie"};
    Button RemoveSupportsButton{this, "RemoveSupportsButton", "Debug fixity"};
    // The arch truss; depths and widths = Position x 0.004.
    Button CreateArchTrussButton{this, "CreateArchTrussButton", "Create arch truss"};
    TrackBar ArchEndsDepthTrackBar{this, "ArchEndsDepthTrackBar", 0, 500, 200, "Ends depth:"};
    TrackBar ArchMiddleDepthTrackBar{this, "ArchMiddleDepthTrackBar", 0, 500, 200, "Middle depth:"};
    TrackBar ArchEndsWidthTrackBar{this, "ArchEndsWidthTrackBar", 0, 500, 200, "Ends width:"};
    TrackBar ArchMiddleWidthTrackBar{this, "ArchMiddleWidthTrackBar", 0, 500, 200, "Middle width:"};
    CheckBox DoubleBoundaryArchCheckBox{this, "DoubleBoundaryArchCheckBox", "Double boundary"};
};

}  // namespace orvane
