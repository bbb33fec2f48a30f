#pragma once
// The "Vectors" section of the main window's properties panel (rolled up at start).

#include "controls/controls.h"

namespace orvane {

struct VectorsSection : HeaderSection {
    explicit VectorsSection(Container* parent)
        : HeaderSection(parent, "VectorsTeHeaderPanel", "Vectors", /*rolled=*/true) {
        ShowVectorResultantsCheckBox.SetChecked(true);
    }

    // Controls of the section, in display order.
    CheckBox ShowNormalVectorsTeCheckBox{this, "ShowNormalVectorsTeCheckBox", "Show surface normal vectors"};
    CheckBox ShowAppliedLoadVectorsTeCheckBox{this, "ShowAppliedLoadVectorsTeCheckBox", "Show applied load vectors"};
    CheckBox ShowResidualForceVectorsTeCheckBox{this, "ShowResidualForceVectorsTeCheckBox", "Show residual force vectors"};
    CheckBox ShowVectorResultantsCheckBox{this, "ShowVectorResultantsCheckBox", "Show resultants"};
    CheckBox ShowVectorComponentsCheckBox{this, "ShowVectorComponentsCheckBox", "Show components"};
    TrackBar VectorScaleTrackBar{this, "VectorScaleTrackBar", 0, 400, 60, "Vector scale"};
    // Node vectors.
    CheckBox MinLODCheckBox{this, "MinLODCheckBox", "Use low LOD vectors"};
    ColorSwatch VectorsColorShape{this, "VectorsColorShape", RgbColor(128, 0, 128)};
    ColorSwatch PresetWhiteVectorsShape{this, "PresetWhiteVectorsShape", RgbColor(255, 255, 255)};
    ColorSwatch Shape3{this, "Shape3", RgbColor(0, 0, 0)};
    ColorSwatch Shape4{this, "Shape4", RgbColor(255, 0, 0)};
    ColorSwatch Shape6{this, "Shape6", RgbColor(83, 0, 83)};
};

}  // namespace orvane
