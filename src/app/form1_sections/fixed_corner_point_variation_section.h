#pragma once
// The "Fixed Corner Point Variation" section of the main window's tasks panel (rolled up at start).

#include "controls/controls.h"

namespace orvane {

struct FixedCornerPointVariationSection : HeaderSection {
    explicit FixedCornerPointVariationSection(Container* parent)
        : HeaderSection(parent, "FixedCornerPointVariationTeHeaderPanel", "Fixed Corner Point Variation", /*rolled=*/true) {}

    // Controls of the section, in display order.
    LabeledEdit VaryNodeKeyTeLabeledEdit{this, "VaryNodeKeyTeLabeledEdit", "Node Key:", "99000001"};
    // Steps the key in the edit up or down by one.
    Panel TeSpinButton1{this, "TeSpinButton1"};
    Button TeSpinButton1Up{&TeSpinButton1, "TeSpinButton1Up", "+"};
    Button TeSpinButton1Down{&TeSpinButton1, "TeSpinButton1Down", "-"};
    // The node's coordinates in hundredths of a model unit.
    TrackBar VaryNodeX_TeTrackBar{this, "VaryNodeX_TeTrackBar", 0, 2000, 0, "X"};
    TrackBar VaryNodeY_TeTrackBar{this, "VaryNodeY_TeTrackBar", 0, 2000, 0, "Y"};
    TrackBar VaryNodeZ_TeTrackBar{this, "VaryNodeZ_TeTrackBar", 0, 2000, 0, "Z"};
    Button AdTrackBarTeButton{this, "AdTrackBarTeButton", "Add track bar"};
    // The bars added by "Add track bar" are created on this panel.
    Panel UserTrackBarsPanel{this, "UserTrackBarsPanel"};
};

}  // namespace orvane
