#pragma once
// The "Modify Link Attributes" section of the main window's tasks panel (open at start).

#include "controls/controls.h"

namespace orvane {

struct ModifyLinkAttributesSection : HeaderSection {
    explicit ModifyLinkAttributesSection(Container* parent)
        : HeaderSection(parent, "ModifyLinkAttributesTeHeaderPanel", "Modify Link Attributes", /*rolled=*/false) {}

    // Controls of the section, in display order.
};

}  // namespace orvane
