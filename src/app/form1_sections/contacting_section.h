#pragma once
// The "Contacting" section of the main window's tasks panel (rolled up at start).

#include "controls/controls.h"

namespace orvane {

struct ContactingSection : HeaderSection {
    explicit ContactingSection(Container* parent)
        : HeaderSection(parent, "ContactingTeHeaderPanel", "Contacting", /*rolled=*/true) {}

    // Controls of the section, in display order.
    CheckBox ShowRestraintsCheckBox{this, "ShowRestraintsCheckBox", "Show restraints"};
};

}  // namespace orvane
