#pragma once
// The "Pneumatic Form-finding" section of the main window's tasks panel (rolled up at start).

#include "controls/controls.h"

namespace orvane {

struct PneumaticFormFindingSection : HeaderSection {
    explicit PneumaticFormFindingSection(Container* parent)
        : HeaderSection(parent, "PneumaticFormFindingTeHeaderPanel", "Pneumatic Form-finding", /*rolled=*/true) {}

    // Controls of the section, in display order.
    // Constant-volume form-finding: the target volume, the bisection's precision (shown only) and halvings.
    TrackBar TargetVolumeTrackBar{this, "TargetVolumeTrackBar", 1, 1000, 500, "Volume:"};
    TrackBar ConstantVolumePrecisionTrackBar{this, "ConstantVolumePrecisionTrackBar", 1, 4, 4, "Epsilon:"};
    TrackBar ConstantVolumeMaxLevelsTrackBar{this, "ConstantVolumeMaxLevelsTrackBar", 1, 16, 4, "Max levels:"};
    CheckBox ConstantVolumeUpdateCheckBox{this, "ConstantVolumeUpdateCheckBox", "Update"};
    Button ConstantVolumeFormfindingButton{this, "ConstantVolumeFormfindingButton", "Constant volume FF"};
    Button ResetPRessureFactorButton{this, "ResetPRessureFactorButton", "Reset pressure factor"};
    Button CalculateAreaButton{this, "CalculateAreaButton", "Get area and volume"};
    // Ponding.
    Button CreateContoursButton{this, "CreateContoursButton", "Create ponding surface"};
    CheckBox ShowPondingContourCheckBox{this, "ShowPondingContourCheckBox", "Show ponding contour"};
};

}  // namespace orvane
