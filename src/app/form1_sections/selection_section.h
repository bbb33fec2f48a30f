#pragma once
// The "Selection" section of the main window's tasks panel (rolled up at start).

#include "controls/controls.h"

namespace orvane {

struct SelectionSection : HeaderSection {
    explicit SelectionSection(Container* parent)
        : HeaderSection(parent, "SelectionTeHeaderPanel", "Selection", /*rolled=*/true) {}

    // Controls of the section, in display order.
    Button SelectAllNodesButton{this, "SelectAllNodesButton", "Select all nodes"};
    Button DeselectAllNodesButton{this, "DeselectAllNodesButton", "Deselect all nodes"};
    Button InvertNodalSelectionButton{this, "InvertNodalSelectionButton", "Invert nodal selection"};
    Button SelectFixedNodesButton{this, "SelectFixedNodesButton", "Select fixed nodes"};
    Button SelectAllLinksButton{this, "SelectAllLinksButton", "Select all links"};
    Button DeselectAllLinksButton{this, "DeselectAllLinksButton", "Deselect all links"};
    Button InvertlLinksSelectionButton{this, "InvertlLinksSelectionButton", "Invert link selection"};
    Button SelectWarpLinksButton{this, "SelectWarpLinksButton", "Select warp links"};
    Button SelectCableLinksButton{this, "SelectCableLinksButton", "Select cable links"};
    Button SelectWeftLinksButton{this, "SelectWeftLinksButton", "Select weft links"};
};

}  // namespace orvane
