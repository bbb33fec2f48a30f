#pragma once
// The "View" section of the main window's properties panel (rolled up at start).

#include "controls/controls.h"

namespace orvane {

struct ViewSection : HeaderSection {
    explicit ViewSection(Container* parent)
        : HeaderSection(parent, "ViewTeHeaderPanel", "View", /*rolled=*/true) {}

    // Controls of the section, in display order.
};

}  // namespace orvane
