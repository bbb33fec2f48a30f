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
    CheckBox ShowTextileLinksCheckBox{this, "ShowTextileLinksCheckBox", "Show textile links"};
    CheckBox ShowWarpNetLinesCheckBox{this, "ShowWarpNetLinesCheckBox", "Show warp net lines"};
    CheckBox ShowWeftNetLinesCheckBox{this, "ShowWeftNetLinesCheckBox", "Show weft net lines"};
    CheckBox ShowCurvatureLinesCheckBox{this, "ShowCurvatureLinesCheckBox", "Show curvature lines"};
    CheckBox ShowWrinkledTextileElementsCheckBox{this, "ShowWrinkledTextileElementsCheckBox", "Show wrinkling"};
    CheckBox ShowWrinklingOnlyCriticalCheckBox{this, "ShowWrinklingOnlyCriticalCheckBox", "Only critical"};
};

}  // namespace orvane
