#pragma once
// The "Cables and Ties" section of the main window's properties panel (rolled up at start).

#include "controls/controls.h"

namespace orvane {

struct CablesAndTiesSection : HeaderSection {
    explicit CablesAndTiesSection(Container* parent)
        : HeaderSection(parent, "CablesAndTiesTeHeaderPanel", "Cables and Ties", /*rolled=*/true) {}

    // Controls of the section, in display order.
    CheckBox ShowCablesCheckBox{this, "ShowCablesCheckBox", "Show cables"};
    CheckBox ShowStaysCheckBox{this, "ShowStaysCheckBox", "Show ties"};
};

}  // namespace orvane
