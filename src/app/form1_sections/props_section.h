#pragma once
// The "Props" section of the main window's tasks panel (open at start).

#include "controls/controls.h"

namespace orvane {

struct PropsSection : HeaderSection {
    explicit PropsSection(Container* parent)
        : HeaderSection(parent, "PropsTeHeaderPanel", "Props", /*rolled=*/false) {}

    // Controls of the section, in display order.
    CheckBox ShowPropsCheckBox{this, "ShowPropsCheckBox", "Show props"};
    CheckBox UsePropsTransparencyCheckBox{this, "UsePropsTransparencyCheckBox", "Use transparency"};
};

}  // namespace orvane
