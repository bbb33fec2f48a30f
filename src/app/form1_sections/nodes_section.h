#pragma once
// The "Nodes" section of the main window's properties panel (open at start).

#include "controls/controls.h"

namespace orvane {

struct NodesSection : HeaderSection {
    explicit NodesSection(Container* parent)
        : HeaderSection(parent, "NodesTeHeaderPanel", "Nodes", /*rolled=*/false) {}

    // Controls of the section, in display order.
    CheckBox ShowFullyFixedNodesCheckBox{this, "ShowFullyFixedNodesCheckBox", "Show fully fixed nodes"};
    CheckBox ShowFreeOrPartiallyFixedNodesCheckBox{this, "ShowFreeOrPartiallyFixedNodesCheckBox", "Show free or partially fixed nodes"};
};

}  // namespace orvane
