#pragma once
// The "Display" section of the main window's properties panel (rolled up at start).

#include "controls/controls.h"

namespace orvane {

struct DisplaySection : HeaderSection {
    explicit DisplaySection(Container* parent)
        : HeaderSection(parent, "DisplayTeHeaderPanel", "Display", /*rolled=*/true) {}

    // Controls of the section, in display order.
    CheckBox ShowAxesCheckBox{this, "ShowAxesCheckBox", "Show axes"};
    CheckBox AnnotateGraphCheckBox{this, "AnnotateGraphCheckBox", "Annotate graph"};
    CheckBox ShowGridCheckBox{this, "ShowGridCheckBox", "Show grid"};
    LabeledEdit OpenGL_SurfaceShininessTeLabeledEdit{this, "OpenGL_SurfaceShininessTeLabeledEdit", "Shininess:", "30"};
    TrackBar TransparencyTrackBar{this, "TransparencyTrackBar", 0, 100, 50, "Transparency"};
    CheckBox VaryTransparencyCheckBox{this, "VaryTransparencyCheckBox", "Animate  transparency"};
    ColorSwatch BackgroundColorShape{this, "BackgroundColorShape", RgbColor(85, 85, 85)};
    LabeledEdit SkyBoxWidthTeLabeledEdit{this, "SkyBoxWidthTeLabeledEdit", "Skybox width", "80"};
    LabeledEdit SkyBoxHeightTeLabeledEdit{this, "SkyBoxHeightTeLabeledEdit", "Skybox height", "25"};
    LabeledEdit SkyBoxBottomZTeLabeledEdit{this, "SkyBoxBottomZTeLabeledEdit", "Skybox bottom z", "-0.15"};
    CheckBox ShowSkyBoxCheckBox{this, "ShowSkyBoxCheckBox", "Show skybox"};
    CheckBox Show3dTextCheckBox{this, "Show3dTextCheckBox", "Show 3D text"};
    CheckBox Show3dOverlayTextCheckBox{this, "Show3dOverlayTextCheckBox", "Show 3D overlay text"};
    // Skybox, object scale, shininess, colour swatches of the background.
    TrackBar SkyBoxWidthTrackBar{this, "SkyBoxWidthTrackBar", 1, 1000, 80, "Skybox width"};
    TrackBar SkyBoxHeightTrackBar{this, "SkyBoxHeightTrackBar", 1, 200, 25, "Skybox height"};
    ComboBox SkyBoxTextureComboBox{this, "SkyBoxTextureComboBox",
                                   {"Default", "GreyGradient", "Desert", "Landscape", "GreenHill", "NightCity"}, 0};
    TrackBar GeneralObjectScaleTrackBar{this, "GeneralObjectScaleTrackBar", 0, 100, 30, "Object scale"};
    TrackBar OpenGL_SurfaceShininessTeTrackBar{this, "OpenGL_SurfaceShininessTeTrackBar", 0, 128, 30, "Shininess"};
    ColorSwatch Preset3DDkShadowBackgroundShape{this, "Preset3DDkShadowBackgroundShape", RgbColor(72, 72, 72)};
    ColorSwatch PresetMedGrayBackgroundShape{this, "PresetMedGrayBackgroundShape", RgbColor(160, 160, 164)};
    ColorSwatch PresetWhiteBackgroundShape{this, "PresetWhiteBackgroundShape", RgbColor(255, 255, 255)};
    ColorSwatch Shape5{this, "Shape5", RgbColor(0, 0, 0)};
};

}  // namespace orvane
