#pragma once
// The "Environmental Performance" section of the main window's tasks panel (rolled up at start).

#include "controls/controls.h"

namespace orvane {

struct EnvironmentalPerformanceSection : HeaderSection {
    explicit EnvironmentalPerformanceSection(Container* parent)
        : HeaderSection(parent, "EnvironmentalPerformanceTeHeaderPanel", "Environmental Performance", /*rolled=*/true) {}

    // Controls of the section, in display order.
    // Sun position for a place and today's date: date, location, results.
    Edit MonthEF{this, "MonthEF"};
    Edit DateEF{this, "DateEF"};
    Edit YearEF{this, "YearEF"};
    ComboBox LocationComboBox{this, "LocationComboBox", {"Aberdeen", "Berlin", "Shanghai", "Sydney"}, -1};
    Edit LongEF{this, "LongEF", "0"};
    Edit LatEF{this, "LatEF", "0"};
    Button TeButton3{this, "TeButton3", "Get sun position"};
    Edit LocalTimeEF{this, "LocalTimeEF"};
    Edit SiderealTimeEF{this, "SiderealTimeEF"};
    Edit SunRAEdit{this, "SunRAEdit"};
    Edit SunDECEdit{this, "SunDECEdit"};
    Edit SunALTEdit{this, "SunALTEdit"};
    Edit SunAZEdit{this, "SunAZEdit"};
    // The scene's sun: x + 180, y + 180 and height z.
    TrackBar SunXTrackBar{this, "SunXTrackBar", 0, 360, 0, "Sun X"};
    TrackBar SunYTrackBar{this, "SunYTrackBar", 12, 360, 44, "Sun Y"};
    TrackBar SunZTrackBar{this, "SunZTrackBar", 12, 360, 44, "Sun Z"};
    // Lit part of the 100 x 100 pixel square at the view's lower left corner.
    Button TeButton16{this, "TeButton16", "Total shaded area:"};
    Edit TotalShadedAreaEdit{this, "TotalShadedAreaEdit"};
    TrackBar SunDayTrackBar{this, "SunDayTrackBar", 12, 360, 44, "Day"};
    CheckBox ShowShadowCheckBox{this, "ShowShadowCheckBox", "Show shadow"};
    CheckBox AnimateSunPositionCheckBox{this, "AnimateSunPositionCheckBox", "Animate sun position"};
    // Shadow, sun and trees.
    TrackBar ShadowTransparencyTrackBar{this, "ShadowTransparencyTrackBar", 0, 100, 30, "Shadow transparency"};
    CheckBox ShowSunCheckBox{this, "ShowSunCheckBox", "Show sun"};
    CheckBox ShowSunlightDirectionCheckBox{this, "ShowSunlightDirectionCheckBox", "Show sunlight direction"};
    CheckBox ShowTreesCheckBox{this, "ShowTreesCheckBox", "Show trees"};
    TrackBar NumberOfTreesTrackBar{this, "NumberOfTreesTrackBar", 1, 300, 150, "Number of trees"};
    TrackBar TreeScaleTrackBar{this, "TreeScaleTrackBar", 1, 200, 50, "Tree scale"};
    ComboBox TreeTextureComboBox{this, "TreeTextureComboBox",
                                 {"Palm002", "Palm001", "Tree001", "Tree002", "Tree003", "Man"}, 0};
    Button CreateTreesButton{this, "CreateTreesButton", "Create trees"};
    CheckBox ShowBiaxialTestSamplesCheckBox{this, "ShowBiaxialTestSamplesCheckBox", "Show samples"};
    TrackBar NumberOfDisplaySamplesTrackBar{this, "NumberOfDisplaySamplesTrackBar", 1, 100, 100, "Samples"};
};

}  // namespace orvane
