#pragma once
// The "Props" section of the main window's tasks panel (open at start).

#include "controls/controls.h"

namespace orvane {

struct PropsSection : HeaderSection {
    explicit PropsSection(Container* parent)
        : HeaderSection(parent, "PropsTeHeaderPanel", "Props", /*rolled=*/false) {}

    // Controls of the section, in display order.
    CheckBox ShowPropsCheckBox{this, "ShowPropsCheckBox", "Show props"};
    CheckBox UsePropsTransparencyCheckBox{this, "UsePropsTransparencyCheckBox", "Use transparency"};
    // Props: meshes, placement, surface.
    CheckBox UsePropTextureMaskCheckBox{this, "UsePropTextureMaskCheckBox", "Use mask"};
    ComboBox PropTextureComboBox{this, "PropTextureComboBox",
                                 {"SkyBoxTerrainTracing", "SkyBoxTerrainFootball", "LandscapingPlan1",
                                  "LandscapingPlan2", "LandscapingPlan3", "LandscapingPlan4",
                                  "SkyBoxTerrainTracingPaths", "Soap", "Grid"},
                                 0};
    Button LoadBasePropButton{this, "LoadBasePropButton", "Base.3ds"};
    Button LoadGroundPropButton{this, "LoadGroundPropButton", "Ter1.3ds"};
    Button LoadBoxesPropButton{this, "LoadBoxesPropButton", "Boxes.3ds"};
    Button LoadSpherePropButton{this, "LoadSpherePropButton", "CentreSphereR5.3ds"};
    TrackBar PropsTranslationXTrackBar{this, "PropsTranslationXTrackBar", -1000, 1000, 0, "Translate X"};
    TrackBar PropsTranslationYTrackBar{this, "PropsTranslationYTrackBar", -1000, 1000, 0, "Translate Y"};
    TrackBar PropsTranslationZTrackBar{this, "PropsTranslationZTrackBar", -1000, 1000, 1, "Translate Z"};
    TrackBar PropsScaleXTrackBar{this, "PropsScaleXTrackBar", 1, 100, 1, "Scale X"};
    TrackBar PropsScaleYTrackBar{this, "PropsScaleYTrackBar", 1, 100, 1, "Scale Y"};
    TrackBar PropsScaleZTrackBar{this, "PropsScaleZTrackBar", 1, 100, 1, "Scale Z"};
    ColorSwatch PropsSurfaceColorShape{this, "PropsSurfaceColorShape", RgbColor(128, 128, 128)};
    ColorSwatch PresetWhitePropsSurfaceLinksShape{this, "PresetWhitePropsSurfaceLinksShape", RgbColor(255, 255, 255)};
    ColorSwatch Shape38{this, "Shape38", RgbColor(0, 0, 0)};
    ColorSwatch Shape39{this, "Shape39", RgbColor(128, 128, 128)};
    ColorSwatch Shape40{this, "Shape40", RgbColor(128, 128, 255)};
};

}  // namespace orvane
