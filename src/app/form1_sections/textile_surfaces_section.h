#pragma once
// The "Textile Surfaces" section of the main window's properties panel (rolled up at start).

#include "controls/controls.h"

namespace orvane {

struct TextileSurfacesSection : HeaderSection {
    explicit TextileSurfacesSection(Container* parent)
        : HeaderSection(parent, "TextileSurfacesTeHeaderPanel", "Textile Surfaces", /*rolled=*/true) {}

    // Controls of the section, in display order.
};

}  // namespace orvane
