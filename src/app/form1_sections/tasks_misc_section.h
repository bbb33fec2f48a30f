#pragma once
// The "Misc" section of the main window's tasks panel (open at start).

#include "controls/controls.h"

namespace orvane {

struct TasksMiscSection : HeaderSection {
    explicit TasksMiscSection(Container* parent)
        : HeaderSection(parent, "TasksMiscTeHeaderPanel", "Misc", /*rolled=*/false) {}

    // Controls of the section, in display order.
};

}  // namespace orvane
