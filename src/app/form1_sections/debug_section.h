#pragma once
// The "Debug" section of the main window's tasks panel (open at start).

#include "controls/controls.h"

namespace orvane {

struct DebugSection : HeaderSection {
    explicit DebugSection(Container* parent)
        : HeaderSection(parent, "DebugTeHeaderPanel", "Debug", /*rolled=*/false) {}

    // Controls of the section, in display order.
    // Reads MiniBug.ein from the application folder into the current model.
    Button TeButton27{this, "TeButton27", ""};
};

}  // namespace orvane
