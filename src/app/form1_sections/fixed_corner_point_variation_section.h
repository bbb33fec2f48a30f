#pragma once
// The "Fixed Corner Point Variation" section of the main window's tasks panel (rolled up at start).

#include "controls/controls.h"

namespace orvane {

struct FixedCornerPointVariationSection : HeaderSection {
    explicit FixedCornerPointVariationSection(Container* parent)
        : HeaderSection(parent, "FixedCornerPointVariationTeHeaderPanel", "Fixed Corner Point Variation", /*rolled=*/true) {}

    // Controls of the section, in display order.
};

}  // namespace orvane
