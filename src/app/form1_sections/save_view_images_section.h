#pragma once
// The "Save View Images" section of the main window's tasks panel (rolled up at start).

#include "controls/controls.h"

namespace orvane {

struct SaveViewImagesSection : HeaderSection {
    explicit SaveViewImagesSection(Container* parent)
        : HeaderSection(parent, "SaveViewImagesTeHeaderPanel", "Save View Images", /*rolled=*/true) {}

    // Controls of the section, in display order.
};

}  // namespace orvane
