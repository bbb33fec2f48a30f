#pragma once
// The "Struts" section of the main window's properties panel (rolled up at start).

#include "controls/controls.h"

namespace orvane {

struct StrutsSection : HeaderSection {
    explicit StrutsSection(Container* parent)
        : HeaderSection(parent, "StrutsTeHeaderPanel", "Struts", /*rolled=*/true) {}

    // Controls of the section, in display order.
};

}  // namespace orvane
