#pragma once
// The "Watches" section of the main window's tasks panel (open at start).

#include "controls/controls.h"

namespace orvane {

struct WatchesSection : HeaderSection {
    explicit WatchesSection(Container* parent)
        : HeaderSection(parent, "WatchesTeHeaderPanel", "Watches", /*rolled=*/false) {
        ShowWatchTextileElementsGraphCheckBox.SetChecked(true);
        ShowTextileElementRelativeForcesCheckBox.SetChecked(true);
    }

    // Controls of the section, in display order.
    // Watches shown in the view.
    CheckBox ShowWatchCornersCheckBox{this, "ShowWatchCornersCheckBox", "Show corner watches"};
    CheckBox ShowWatchTextileElementsCheckBox{this, "ShowWatchTextileElementsCheckBox",
                                              "Show textile element watches"};
    CheckBox ShowWatchTextileElementsTextureCheckBox{this, "ShowWatchTextileElementsTextureCheckBox",
                                                     "Show texture"};
    // The element graphs: the 3D graph above the label and link cylinders thinned by the force ratio.
    CheckBox ShowWatchTextileElementsGraphCheckBox{this, "ShowWatchTextileElementsGraphCheckBox",
                                                   "Show graph"};
    CheckBox ShowTextileElementRelativeForcesCheckBox{this, "ShowTextileElementRelativeForcesCheckBox",
                                                      "Relative forces"};
    // Emptying the watch lists.
    Button TeButton21{this, "TeButton21", "Delete corner watches"};
    Button TeButton9{this, "TeButton9", "Delete textile watches"};
};

}  // namespace orvane
