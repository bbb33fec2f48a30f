#pragma once
// The "Contacting" section of the main window's tasks panel (rolled up at start).

#include "controls/controls.h"

namespace orvane {

struct ContactingSection : HeaderSection {
    explicit ContactingSection(Container* parent)
        : HeaderSection(parent, "ContactingTeHeaderPanel", "Contacting", /*rolled=*/true) {}

    // Controls of the section, in display order.
    CheckBox ShowRestraintsCheckBox{this, "ShowRestraintsCheckBox", "Show restraints"};
    // Contacting tools: a strut at the middle, a fixed node on the props, restraints onto a sphere (its centre
    // is placed by the props translation bars of the "Props" section).
    Button TeButton5{this, "TeButton5", "Middle"};
    Button TeButton10{this, "TeButton10", "On prop"};
    Button TeButton14{this, "TeButton14", "Load \"Sphere2.3ds\""};
    Button TeButton15{this, "TeButton15", "Reset onto sphere"};
    Button TeButton17{this, "TeButton17", "Remove restraints"};
    TrackBar ConformingSphereRadiusTrackBar{this, "ConformingSphereRadiusTrackBar", 1, 20, 5, "Sphere radius"};
    TrackBar ContactingSurfaceOffsetTrackBar{this, "ContactingSurfaceOffsetTrackBar", 0, 100, 10, "Surface offset"};
    CheckBox CreateRestraintsInsideCheckBox{this, "CreateRestraintsInsideCheckBox", "Create restraints inside"};
    CheckBox UseTieRestraintsCheckBox{this, "UseTieRestraintsCheckBox", "Use tie restraints"};
    CheckBox AutoRestraintFormfindCheckBox{this, "AutoRestraintFormfindCheckBox", "Auto form-find"};
};

}  // namespace orvane
