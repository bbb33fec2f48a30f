#pragma once
// The "Watches" section of the main window's tasks panel (open at start).

#include "controls/controls.h"

namespace orvane {

struct WatchesSection : HeaderSection {
    explicit WatchesSection(Container* parent)
        : HeaderSection(parent, "WatchesTeHeaderPanel", "Watches", /*rolled=*/false) {}

    // Controls of the section, in display order.
};

}  // namespace orvane
