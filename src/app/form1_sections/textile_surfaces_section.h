#pragma once
// The "Textile Surfaces" section of the main window's properties panel (rolled up at start).

#include "controls/controls.h"

namespace orvane {

struct TextileSurfacesSection : HeaderSection {
    explicit TextileSurfacesSection(Container* parent)
        : HeaderSection(parent, "TextileSurfacesTeHeaderPanel", "Textile Surfaces", /*rolled=*/true) {
        ShowSurfaceCheckBox.SetChecked(true);
        UseSurfaceLightingCheckBox.SetChecked(true);
    }

    // Controls of the section, in display order.
    // Where the surface texture lies on the ground (model units).
    Edit SurfaceTextureOriginXEdit{this, "SurfaceTextureOriginXEdit", "0"};
    Edit SurfaceTextureOriginYEdit{this, "SurfaceTextureOriginYEdit", "0"};
    Edit SurfaceTextureRealWidthEdit{this, "SurfaceTextureRealWidthEdit", "20"};
    Edit SurfaceTextureRealHeightEdit{this, "SurfaceTextureRealHeightEdit", "20"};
    CheckBox ShowSurfaceCheckBox{this, "ShowSurfaceCheckBox", "Show surface"};
    CheckBox UseSurfaceTransparencyCheckBox{this, "UseSurfaceTransparencyCheckBox", "Use transparency"};
    CheckBox UseSurfaceLightingCheckBox{this, "UseSurfaceLightingCheckBox", "Use lighting"};
    // What of the textile surface is drawn and how.
    ComboBox SurfaceStyleComboBox{this, "SurfaceStyleComboBox",
                                  {"Textured", "Smooth shaded", "Flat shaded", "Lines", "Points"}, 1};
    ComboBox SurfaceTextureComboBox{this, "SurfaceTextureComboBox",
                                    {"Soap", "GreySpot", "Sky", "Wood", "Metal", "Sketch", "Details",
                                     "CpDistribution", "BinarySpot", "CpRadialLocalSnow1", "Man2", "WarpWrinkled",
                                     "WarpWrinkled2", "GreenPerlin", "GreenSpots", "DefaultTracingX",
                                     "DefaultTracingY", "DefaultTracingZ", "SkyBoxTerrainTracing", "Grid",
                                     "Camoflage"},
                                    0};
    CheckBox ShowTextileLinksCheckBox{this, "ShowTextileLinksCheckBox", "Show textile links"};
    CheckBox ShowWarpNetLinesCheckBox{this, "ShowWarpNetLinesCheckBox", "Show warp net lines"};
    CheckBox ShowWeftNetLinesCheckBox{this, "ShowWeftNetLinesCheckBox", "Show weft net lines"};
    CheckBox ShowCurvatureLinesCheckBox{this, "ShowCurvatureLinesCheckBox", "Show curvature lines"};
    CheckBox ShowWrinkledTextileElementsCheckBox{this, "ShowWrinkledTextileElementsCheckBox", "Show wrinkling"};
    CheckBox ShowWrinklingOnlyCriticalCheckBox{this, "ShowWrinklingOnlyCriticalCheckBox", "Only critical"};
    CheckBox ShowTextileStressVuCheckBox{this, "ShowTextileStressVuCheckBox", "Show forces"};
    ColorSwatch TextileSurfaceColorShape{this, "TextileSurfaceColorShape", RgbColor(255, 128, 51)};
    ColorSwatch PresetWhiteTextileSurfaceShape{this, "PresetWhiteTextileSurfaceShape", RgbColor(255, 255, 255)};
    ColorSwatch Shape20{this, "Shape20", RgbColor(0, 0, 0)};
    ColorSwatch Shape21{this, "Shape21", RgbColor(255, 128, 64)};
    ColorSwatch Shape22{this, "Shape22", RgbColor(252, 248, 214)};
    ColorSwatch TextileSurfaceTextileLinksColorShape{this, "TextileSurfaceTextileLinksColorShape", 0};
    ColorSwatch PresetWhiteAllLinksShape{this, "PresetWhiteAllLinksShape", RgbColor(255, 255, 255)};
    ColorSwatch Shape16{this, "Shape16", RgbColor(0, 0, 0)};
    ColorSwatch Shape17{this, "Shape17", RgbColor(128, 128, 128)};
    ColorSwatch Shape18{this, "Shape18", RgbColor(0, 255, 0)};
};

}  // namespace orvane
