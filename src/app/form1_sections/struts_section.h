#pragma once
// The "Struts" section of the main window's properties panel (rolled up at start).

#include "controls/controls.h"

namespace orvane {

struct StrutsSection : HeaderSection {
    explicit StrutsSection(Container* parent)
        : HeaderSection(parent, "StrutsTeHeaderPanel", "Struts", /*rolled=*/true) {}

    // Controls of the section, in display order.
    // Strut markers.
    CheckBox ShowStrutsCheckBox{this, "ShowStrutsCheckBox", "Show struts"};
    CheckBox ShowStrutsAsMastsCheckBox{this, "ShowStrutsAsMastsCheckBox", "Show as mast"};
    ColorSwatch StrutsColorShape{this, "StrutsColorShape", RgbColor(192, 192, 192)};
    ColorSwatch PresetWhiteStrutsShape{this, "PresetWhiteStrutsShape", RgbColor(255, 255, 255)};
    ColorSwatch Shape28{this, "Shape28", RgbColor(0, 0, 0)};
    ColorSwatch Shape29{this, "Shape29", RgbColor(192, 192, 192)};
    ColorSwatch Shape30{this, "Shape30", RgbColor(0, 0, 128)};
};

}  // namespace orvane
