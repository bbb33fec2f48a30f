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
    // Shadow, sun and trees.
    TrackBar ShadowTransparencyTrackBar{this, "ShadowTransparencyTrackBar", 0, 100, 30, "Shadow transparency"};
    CheckBox ShowSunCheckBox{this, "ShowSunCheckBox", "Show sun"};
    CheckBox ShowSunlightDirectionCheckBox{this, "ShowSunlightDirectionCheckBox", "Show sunlight direction"};
    CheckBox ShowTreesCheckBox{this, "ShowTreesCheckBox", "Show trees"};
    TrackBar NumberOfTreesTrackBar{this, "NumberOfTreesTrackBar", 1, 300, 150, "Number of trees"};
    ComboBox TreeTextureComboBox{this, "TreeTextureComboBox",
                                 {"Palm002", "Palm001", "Tree001", "Tree002", "Tree003", "Man"}, 0};
    Button CreateTreesButton{this, "CreateTreesButton", "Create trees"};
    CheckBox ShowBiaxialTestSamplesCheckBox{this, "ShowBiaxialTestSamplesCheckBox", "Show samples"};
    TrackBar NumberOfDisplaySamplesTrackBar{this, "NumberOfDisplaySamplesTrackBar", 1, 100, 100, "Samples"};
};

}  // namespace orvane
