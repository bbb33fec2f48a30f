#pragma once
// The "Pneumatic Form-finding" section of the main window's tasks panel (rolled up at start).

#include "controls/controls.h"

namespace orvane {

struct PneumaticFormFindingSection : HeaderSection {
    explicit PneumaticFormFindingSection(Container* parent)
        : HeaderSection(parent, "PneumaticFormFindingTeHeaderPanel", "Pneumatic Form-finding", /*rolled=*/true) {}

    // Controls of the section, in display order.
    CheckBox ShowPondingContourCheckBox{this, "ShowPondingContourCheckBox", "Show ponding contour"};
};

}  // namespace orvane
