#pragma once
// The "Watches" section of the main window's tasks panel (open at start).

#include "controls/controls.h"

namespace orvane {

struct WatchesSection : HeaderSection {
    explicit WatchesSection(Container* parent)
        : HeaderSection(parent, "WatchesTeHeaderPanel", "Watches", /*rolled=*/false) {}

    // Controls of the section, in display order.
    // Watches shown in the view.
    CheckBox ShowWatchCornersCheckBox{this, "ShowWatchCornersCheckBox", "Show corner watches"};
    CheckBox ShowWatchTextileElementsCheckBox{this, "ShowWatchTextileElementsCheckBox",
                                              "Show textile element watches"};
    CheckBox ShowWatchTextileElementsTextureCheckBox{this, "ShowWatchTextileElementsTextureCheckBox",
                                                     "Show texture"};
};

}  // namespace orvane
