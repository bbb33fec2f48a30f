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
    // Node markers.
    ColorSwatch FullyFixedNodesColorShape{this, "FullyFixedNodesColorShape", RgbColor(255, 0, 0)};
    ColorSwatch PresetWhiteFullyFixedNodesShape{this, "PresetWhiteFullyFixedNodesShape", RgbColor(255, 255, 255)};
    ColorSwatch Shape12{this, "Shape12", RgbColor(0, 0, 0)};
    ColorSwatch Shape13{this, "Shape13", RgbColor(255, 0, 0)};
    ColorSwatch Shape14{this, "Shape14", RgbColor(60, 60, 60)};
    ColorSwatch FreeOrPartiallyFixedNodesColorShape{this, "FreeOrPartiallyFixedNodesColorShape",
                                                    RgbColor(255, 128, 0)};
    ColorSwatch PresetWhiteNodesFreeOrPartiallyFixedNodesShape{
        this, "PresetWhiteNodesFreeOrPartiallyFixedNodesShape", RgbColor(255, 255, 255)};
    ColorSwatch Shape8{this, "Shape8", RgbColor(0, 0, 0)};
    ColorSwatch Shape9{this, "Shape9", RgbColor(255, 128, 0)};
    ColorSwatch Shape10{this, "Shape10", RgbColor(255, 255, 0)};
};

}  // namespace orvane
