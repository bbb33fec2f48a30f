#pragma once
// The "Vectors" section of the main window's properties panel (rolled up at start).

#include "controls/controls.h"

namespace orvane {

struct VectorsSection : HeaderSection {
    explicit VectorsSection(Container* parent)
        : HeaderSection(parent, "VectorsTeHeaderPanel", "Vectors", /*rolled=*/true) {}

    // Controls of the section, in display order.
};

}  // namespace orvane
