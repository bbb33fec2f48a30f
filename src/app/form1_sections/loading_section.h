#pragma once
// The "Loading" section of the main window's properties panel (rolled up at start).

#include "controls/controls.h"

namespace orvane {

struct LoadingSection : HeaderSection {
    explicit LoadingSection(Container* parent)
        : HeaderSection(parent, "LoadingTeHeaderPanel", "Loading", /*rolled=*/true) {}

    // Controls of the section, in display order.
    Image CpDistributionImage{this, "CpDistributionImage"};
};

}  // namespace orvane
