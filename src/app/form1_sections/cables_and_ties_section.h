#pragma once
// The "Cables and Ties" section of the main window's properties panel (rolled up at start).

#include "controls/controls.h"

namespace orvane {

struct CablesAndTiesSection : HeaderSection {
    explicit CablesAndTiesSection(Container* parent)
        : HeaderSection(parent, "CablesAndTiesTeHeaderPanel", "Cables and Ties", /*rolled=*/true) {}

    // Controls of the section, in display order.
    CheckBox ShowCablesCheckBox{this, "ShowCablesCheckBox", "Show cables"};
    // Cable and tie lines.
    CheckBox ShowSeamsCheckBox{this, "ShowSeamsCheckBox", "Show seams"};
    CheckBox ShowCableStressVuCheckBox{this, "ShowCableStressVuCheckBox", "Show forces"};
    ColorSwatch CablesColorShape{this, "CablesColorShape", 0};
    ColorSwatch PresetWhiteCablesShape{this, "PresetWhiteCablesShape", RgbColor(255, 255, 255)};
    ColorSwatch Shape7{this, "Shape7", RgbColor(0, 0, 0)};
    ColorSwatch Shape11{this, "Shape11", RgbColor(192, 192, 192)};
    ColorSwatch Shape15{this, "Shape15", RgbColor(255, 255, 0)};
    ColorSwatch TiesColorShape{this, "TiesColorShape", 0};
    ColorSwatch PresetWhiteTiesShape{this, "PresetWhiteTiesShape", RgbColor(255, 255, 255)};
    ColorSwatch Shape24{this, "Shape24", RgbColor(0, 0, 0)};
    ColorSwatch Shape25{this, "Shape25", RgbColor(192, 192, 192)};
    ColorSwatch Shape26{this, "Shape26", RgbColor(0, 0, 255)};
    CheckBox ShowStaysCheckBox{this, "ShowStaysCheckBox", "Show ties"};
};

}  // namespace orvane
