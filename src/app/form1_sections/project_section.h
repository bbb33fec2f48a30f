#pragma once
// The "Project" section of the main window's tasks panel (open at start).

#include "controls/controls.h"

namespace orvane {

struct ProjectSection : HeaderSection {
    explicit ProjectSection(Container* parent)
        : HeaderSection(parent, "ProjectTeHeaderPanel", "Project", /*rolled=*/false) {}

    // Controls of the section, in display order.
};

}  // namespace orvane
