#pragma once
// The "Selection" section of the main window's tasks panel (rolled up at start).

#include "controls/controls.h"

namespace orvane {

struct SelectionSection : HeaderSection {
    explicit SelectionSection(Container* parent)
        : HeaderSection(parent, "SelectionTeHeaderPanel", "Selection", /*rolled=*/true) {}

    // Controls of the section, in display order.
};

}  // namespace orvane
