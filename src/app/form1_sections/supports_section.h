#pragma once
// The "Supports" section of the main window's tasks panel (open at start).

#include "controls/controls.h"

namespace orvane {

struct SupportsSection : HeaderSection {
    explicit SupportsSection(Container* parent)
        : HeaderSection(parent, "SupportsTeHeaderPanel", "Supports", /*rolled=*/false) {}

    // Controls of the section, in display order.
};

}  // namespace orvane
