#pragma once
// The "Misc" section of the main window's properties panel (rolled up at start).

#include "controls/controls.h"

namespace orvane {

struct MiscSection : HeaderSection {
    explicit MiscSection(Container* parent)
        : HeaderSection(parent, "MiscTeHeaderPanel", "Misc", /*rolled=*/true) {}

    // Controls of the section, in display order.
    CheckBox RandomiseTextileSurfaceTextureCheckBox{this, "RandomiseTextileSurfaceTextureCheckBox", "RandomiseTextileSurfaceTexture"};
};

}  // namespace orvane
