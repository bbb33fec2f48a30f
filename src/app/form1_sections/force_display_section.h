#pragma once
// The "Force Display" section of the main window's properties panel (rolled up at start).

#include "controls/controls.h"

namespace orvane {

struct ForceDisplaySection : HeaderSection {
    explicit ForceDisplaySection(Container* parent)
        : HeaderSection(parent, "ForceDisplayTeHeaderPanel", "Force Display", /*rolled=*/true) {}

    // Controls of the section, in display order.
    Edit TextileSurfacePlotRangeLowForceEdit{this, "TextileSurfacePlotRangeLowForceEdit", "0.7"};
    Edit TextileSurfacePlotRangeHighForceEdit{this, "TextileSurfacePlotRangeHighForceEdit", "2.0"};
    Edit TextileSurfaceCriticalLowForceEdit{this, "TextileSurfaceCriticalLowForceEdit", "0.1"};
    Edit TextileSurfaceCriticalHighForceEdit{this, "TextileSurfaceCriticalHighForceEdit", "10.0"};
    Edit CablePlotRangeLowForceEdit{this, "CablePlotRangeLowForceEdit", "0.0"};
    Edit CablePlotRangeHighForceEdit{this, "CablePlotRangeHighForceEdit", "10.0"};
    Edit CableCriticalLowForceEdit{this, "CableCriticalLowForceEdit", "0.1"};
    Edit CableCriticalHighForceEdit{this, "CableCriticalHighForceEdit", "8.0"};
    CheckBox ShowTextileStressVuCriticalCheckBox{this, "ShowTextileStressVuCriticalCheckBox", "Show critical"};
    CheckBox TextileSurfaceAutoSetPlotRangeToCurrentCheckBox{this, "TextileSurfaceAutoSetPlotRangeToCurrentCheckBox", "Auto range"};
    CheckBox CablesAutoSetPlotRangeToCurrentCheckBox{this, "CablesAutoSetPlotRangeToCurrentCheckBox", "Auto range"};
    // The force colour ramp (256 x 25) and the textile force range buttons.
    Image GradientImage{this, "GradientImage"};
    Edit TextileSurfaceStickyMinForceEdit{this, "TextileSurfaceStickyMinForceEdit", "0"};
    Edit TextileSurfaceStickyMaxForceEdit{this, "TextileSurfaceStickyMaxForceEdit", "0"};
    Button ResetStickyButton{this, "ResetStickyButton", "Reset"};
    Button TeButton19{this, "TeButton19", "Set 90%"};
    // The textile force range of the latest pass, the sticky range as plot range, mirrored and critical
    // lines.
    Edit TextileSurfaceMinForceEdit{this, "TextileSurfaceMinForceEdit", "0"};
    Edit TextileSurfaceMaxForceEdit{this, "TextileSurfaceMaxForceEdit", "0"};
    CheckBox TextileSurfaceAutoSetPlotRangeToStickyCheckBox{
        this, "TextileSurfaceAutoSetPlotRangeToStickyCheckBox", "Sticky range"};
    CheckBox MirrorStressVuCheckBox{this, "MirrorStressVuCheckBox", "Mirror"};
    CheckBox ShowCableStressVuCriticalCheckBox{this, "ShowCableStressVuCriticalCheckBox", "Show critical"};
};

}  // namespace orvane
