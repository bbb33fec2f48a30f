#pragma once
// The "Textile Surfaces" section of the main window's properties panel (rolled up at start).

#include "controls/controls.h"

namespace orvane {

struct TextileSurfacesSection : HeaderSection {
    explicit TextileSurfacesSection(Container* parent)
        : HeaderSection(parent, "TextileSurfacesTeHeaderPanel", "Textile Surfaces", /*rolled=*/true) {}

    // Controls of the section, in display order.
    // Where the surface texture lies on the ground (model units).
    Edit SurfaceTextureOriginXEdit{this, "SurfaceTextureOriginXEdit", "0"};
    Edit SurfaceTextureOriginYEdit{this, "SurfaceTextureOriginYEdit", "0"};
    Edit SurfaceTextureRealWidthEdit{this, "SurfaceTextureRealWidthEdit", "20"};
    Edit SurfaceTextureRealHeightEdit{this, "SurfaceTextureRealHeightEdit", "20"};
};

}  // namespace orvane
