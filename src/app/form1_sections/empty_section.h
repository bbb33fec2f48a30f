#pragma once
// The "Empty" section of the main window's tasks panel (rolled up at start).

#include "controls/controls.h"

namespace orvane {

struct EmptySection : HeaderSection {
    explicit EmptySection(Container* parent)
        : HeaderSection(parent, "EmptyTeHeaderPanel", "Empty", /*rolled=*/true) {}

    // Controls of the section, in display order.
};

}  // namespace orvane
